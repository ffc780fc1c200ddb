#include "documents/open_documents.h"

#include "core/commands.h"
#include "core/messages.h"
#include "core/program.h"
#include "documents/document_window.h"
#include "documents/error_report.h"
#include "documents/file_names.h"
#include "documents/main_window_lock.h"
#include "documents/open_project.h"
#include "documents/project_link.h"
#include "documents/recent_lists.h"
#include "documents/status_bar.h"
#include "documents/text_box.h"
#include "platform/dos_path.h"
#include "platform/file_system.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/screen.h"

#include <QMainWindow>
#include <QMdiArea>
#include <QStyle>

#include <algorithm>
#include <optional>

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::RunError;

namespace {


// Cut before the second dot when there are two or more, else before the only
// one; -1 without a dot.
qsizetype backupCut(const QString &name, qsizetype from)
{
    const qsizetype first = name.indexOf(QLatin1Char('.'), from);
    const qsizetype second = first < 0 ? -1 : name.indexOf(QLatin1Char('.'), first + 1);
    return second >= 0 ? second : first;
}

QString backupName(const QString &title)
{
    qsizetype cut = backupCut(title, 0);
    // A cut inside the folders would put the backup in another folder, over
    // whatever file has that name there: the rule then applies to the name.
    const qsizetype nameStart = title.lastIndexOf(QLatin1Char('\\')) + 1;
    if (cut >= 0 && cut < nameStart)
        cut = backupCut(title, nameStart);
    return (cut >= 0 ? title.left(cut) : title) + QStringLiteral(".bak");
}

// The file a document is saved to: its title, or for a project member the
// project directory joined with its name.
QString documentPath(const DocumentWindow *doc)
{
    const QString title = doc->windowTitle();
    if (!platform::isDrivePath(title) && ProjectIsSaved())
        return JoinPath(ProjectDirectory(), title);
    return title;
}

} // namespace

QByteArray FileBytes(const DocumentWindow *doc)
{
    const TextBox *box = doc->textBox();
    QByteArray bytes = box->bytesForSave();
    // A page opened at the limit without a final line break is written back
    // as it was: one more would make it too big to open again.
    const QByteArray last = box->finalLineBreak();
    if (bytes.size() + last.size() <= DocumentLimit())
        bytes += last;
    return bytes;
}

QString DocumentFilePath(const DocumentWindow *doc)
{
    return documentPath(doc);
}

QString ChangedElsewhereMessage(const QString &path)
{
    return QStringLiteral("The file (") + path + QStringLiteral(") was changed by another program.");
}

namespace {
int quietSaves = 0;

// Whether the page may be written over `path`: anything but its own file
// that another program changed, unless the user says Overwrite.
bool mayOverwrite(const DocumentWindow *doc, const QString &path)
{
    using platform::fs::FileState;
    if (doc->diskPath().isEmpty() || doc->diskPath().compare(path, Qt::CaseInsensitive) != 0)
        return true;
    platform::fs::FileStamp asked;
    if (platform::fs::compareStamp(path, doc->diskStamp(), &asked) != FileState::Changed)
        return true;
    if (QuietSaves::on())
        return false;
    for (;;) {
        const int answer =
            platform::choiceBox(ChangedElsewhereMessage(path), {QStringLiteral("Overwrite"), QStringLiteral("Cancel")},
                                Icon::Question, MessageTitle);
        if (answer != 0)
            return false;
        // What the user agreed to write over is the file as it was asked about.
        if (platform::fs::compareStamp(path, asked, &asked) != FileState::Changed)
            return true;
    }
}
} // namespace

QuietSaves::QuietSaves()
{
    ++quietSaves;
}

QuietSaves::~QuietSaves()
{
    --quietSaves;
}

bool QuietSaves::on()
{
    return quietSaves > 0;
}

bool WritePage(DocumentWindow *doc, const QString &path)
{
    if (!mayOverwrite(doc, path))
        return false;
    const QByteArray bytes = FileBytes(doc);
    platform::fs::writeAll(path, bytes);
    doc->setDiskState(path, bytes);
    return true;
}

void CheckCurrentFileOnDisk()
{
    if (DocumentWindow *doc = CurrentDocument())
        doc->checkFileOnDisk();
}

QList<DocumentWindow *> DocumentWindows()
{
    QList<DocumentWindow *> docs;
    for (QWidget *w : platform::Forms::loaded()) {
        if (auto *doc = qobject_cast<DocumentWindow *>(w))
            docs.append(doc);
    }
    return docs;
}

DocumentWindow *DocumentForFile(const QString &path, const DocumentWindow *except)
{
    for (DocumentWindow *doc : DocumentWindows()) {
        if (doc == except)
            continue;
        const QString file = documentPath(doc);
        if (file == path)
            return doc;
        if (!platform::isDrivePath(file)) {
            if (file.compare(path, Qt::CaseInsensitive) == 0)
                return doc;
            continue;
        }
        if (platform::fs::sameFile(file, path))
            return doc;
        // Names differing in their letters only are one page until the disk
        // holds both as two files.
        if (file.compare(path, Qt::CaseInsensitive) == 0 &&
            !(platform::fs::exists(file) && platform::fs::exists(path)))
            return doc;
    }
    return nullptr;
}

QString PageDirectory()
{
    if (ProjectIsOpen())
        return ProjectDirectory();
    const DocumentWindow *doc = CurrentDocument();
    if (!doc)
        return QString();
    const QString title = doc->windowTitle();
    return title.left(title.lastIndexOf(QLatin1Char('\\')) + 1);
}

DocumentWindow *CurrentDocument()
{
    for (DocumentWindow *doc : DocumentWindows()) {
        if (doc->isOnTop())
            return doc;
    }
    return nullptr;
}

TextBox *CurrentText()
{
    DocumentWindow *doc = CurrentDocument();
    return doc ? doc->textBox() : nullptr;
}

bool DocumentIsOpen()
{
    return platform::Forms::count() > 1;
}

void ClearOnTop()
{
    for (DocumentWindow *doc : DocumentWindows())
        doc->setOnTop(false);
}

DocumentWindow *CreateDocumentWindow()
{
    ClearOnTop();
    auto *doc = new DocumentWindow;
    if (QMdiArea *mdi = program().frame.mdi) {
        const int others = int(mdi->subWindowList().size());
        mdi->addSubWindow(doc);
        // Big enough to work in, small enough to see the others behind it.
        const QSize area = mdi->viewport()->size();
        doc->resize(area * 3 / 4);
        doc->show();
        // Cascaded like the platform's own new child windows, each a title bar
        // below the last and always wholly inside the area (the area's own
        // placement would put it beside the others, partly out of sight).
        const int step = std::max(doc->style()->pixelMetric(QStyle::PM_TitleBarHeight, nullptr, doc), 16);
        const int room = std::max(1, std::min(area.width() - doc->width(), area.height() - doc->height()) / step + 1);
        doc->move(QPoint(step, step) * (others % room));
        mdi->setActiveSubWindow(doc);
    } else {
        doc->show();
    }
    return doc;
}

void NewDocument()
{
    // In a project a new file is a member: it asks for its name first.
    if (ProjectIsOpen()) {
        if (projectOperations().newFile)
            projectOperations().newFile();
        return;
    }
    SetDialogMode(DialogMode::NewFile);
    CreateDocumentWindow();
    platform::screen::doEvents();
    if (DocumentWindow *doc = CurrentDocument()) {
        QByteArray bytes;
        // A template that cannot be read leaves the new document empty.
        IgnoreErrors(
            [&bytes] { bytes = platform::fs::readAll(ProgramFile(QStringLiteral("default.fle")), DocumentLimit()); });
        doc->setDocument(QStringLiteral("Untitled"), bytes);
    }
    SetDialogMode(DialogMode::None);
}

bool IsProjectPath(const QString &path)
{
    return path.contains(QLatin1String(".tsp"), Qt::CaseInsensitive);
}

QString LeftCopyQuestion(const QString &path, const QString &copy)
{
    return QStringLiteral("The file (") + path +
           QStringLiteral(") may not have been saved whole: Tagsmith was stopped while it wrote the file.") +
           QStringLiteral("\n\nA copy of the file as it was before that save is in (") + copy +
           QStringLiteral(").\n\nDo you want Tagsmith to put that copy back in place of the file.");
}

void OfferLeftCopy(const QString &path)
{
    const QStringList copies = platform::fs::leftCopies(path);
    if (copies.isEmpty())
        return;
    const QString &copy = copies.first();
    if (platform::messageBox(LeftCopyQuestion(path, copy), Buttons::YesNo, Icon::Question, MessageTitle) != Answer::Yes)
        return;
    RunCommand([&copy, &path] {
        platform::screen::Hourglass busy;
        platform::fs::putCopyBack(copy, path);
    });
}

void OpenDocumentFile(const QString &typedPath)
{
    // One file, one name: "c:\web\sub\..\a.htm" is kept as "c:\web\a.htm".
    const QString path = platform::normalDosPath(typedPath);
    // Another spelling of an open page's file is that page: a second window
    // on it would let one save undo the other.
    if (DocumentWindow *doc = DocumentForFile(path)) {
        if (QMdiArea *mdi = program().frame.mdi)
            mdi->setActiveSubWindow(doc);
        // A minimized window would stay an icon: the user sees nothing open.
        if (doc->isMinimized())
            doc->showNormal();
        doc->raise();
        return;
    }
    if (!FileExists(path)) {
        Refuse(QStringLiteral("Cant find file (") + path + QStringLiteral(")."));
        return;
    }
    DocumentWindow *made = nullptr;
    try {
        if (platform::fs::length(path) > DocumentLimit()) {
            Refuse(QStringLiteral("The file (") + path + QStringLiteral(") is to big for Tagsmith."));
            return;
        }
        if (IsProjectPath(path)) {
            OpenProjectFile(path);
            return;
        }
        OfferLeftCopy(path);
        // The read refuses a file that grew since the test, or whose length
        // says nothing (a link to a /proc file).
        const QByteArray bytes = platform::fs::readAll(path, DocumentLimit());
        ClearOnTop();
        made = CreateDocumentWindow();
        made->setDocument(path, bytes, path);
        AddToRecentFiles();
    } catch (const platform::fs::FileTooBig &) {
        Refuse(QStringLiteral("The file (") + path + QStringLiteral(") is to big for Tagsmith."));
    } catch (const std::exception &) {
        Refuse(QStringLiteral("The file (") + path + QStringLiteral(")\n cant be opened by Tagsmith."));
        // Only the half-made window goes; the user's other documents stay.
        if (made) {
            made->setWindowTitle(QString());
            made->setChanged(false);
            made->close();
        }
    }
}

void SaveCurrentDocument()
{
    DocumentWindow *doc = CurrentDocument();
    if (!doc)
        return;
    platform::screen::Hourglass busy;
    const QString path = documentPath(doc);
    // Kept: the page keeps its mark and the file its bytes.
    if (!WritePage(doc, path))
        return;
    const QByteArray bytes = FileBytes(doc);
    // The mark goes only once the file really holds the text.
    doc->setChanged(false);
    if (program().options.backup == QLatin1String("Yes")) {
        const QString backup = backupName(path);
        // The program's own file: a link planted at its name is replaced,
        // and it is as open to others as the page is, no more.
        platform::fs::writeOwnFile(backup, bytes, path);
        SetStatusMessage(QStringLiteral("Backup file saved as ") + backup);
    }
}

void StartSaveDialog(DialogMode mode)
{
    SetDialogMode(mode);
    try {
        ShowDialog(QStringLiteral("FileDialog"));
    } catch (...) {
        SetPendingCloseAction(PendingClose::None);
        throw;
    }
}

void StartSaveFileAs()
{
    StartSaveDialog(DialogMode::SaveFileAs);
}

void SaveAllDocuments()
{
    platform::screen::Hourglass busy;
    std::optional<RunError> firstError;
    for (DocumentWindow *doc : DocumentWindows()) {
        if (!IsTitledPage(doc))
            continue;
        const QString path = documentPath(doc);
        if (!platform::isDrivePath(path))
            continue;
        // One page that cannot be written (its folder gone, read-only) does
        // not keep the others from being saved; it keeps its mark, and the
        // first such error is reported once every page had its turn.
        try {
            if (WritePage(doc, path))
                doc->setChanged(false);
        } catch (const RunError &error) {
            if (!firstError)
                firstError = error;
        }
    }
    if (firstError)
        throw *firstError;
}

bool IsTitledPage(const DocumentWindow *doc)
{
    const QString title = doc->windowTitle();
    if (title.isEmpty() || title == QLatin1String("Untitled"))
        return false;
    return platform::isDrivePath(title) || ProjectIsOpen();
}

void ContinuePendingClose()
{
    platform::screen::Hourglass busy;
    const PendingClose action = PendingCloseAction();
    if (action == PendingClose::UnloadMainForm) {
        SetPendingCloseAction(PendingClose::None);
        if (QMainWindow *main = program().frame.mainForm)
            main->close();
    } else if (action == PendingClose::UnloadForm) {
        SetPendingCloseAction(PendingClose::None);
        for (DocumentWindow *doc : DocumentWindows()) {
            if (doc->isOnTop())
                IgnoreErrors([doc] { doc->close(); });
        }
    }
}

void FocusCurrentDocument()
{
    IgnoreErrors([] {
        if (DocumentWindow *doc = CurrentDocument()) {
            if (QMdiArea *mdi = program().frame.mdi; mdi && mdi->activeSubWindow() != doc)
                mdi->setActiveSubWindow(doc);
            doc->textBox()->setFocus(Qt::OtherFocusReason);
        }
    });
}

PendingClose PendingCloseAction()
{
    return program().pendingClose;
}

void SetPendingCloseAction(PendingClose action)
{
    program().pendingClose = action;
}
