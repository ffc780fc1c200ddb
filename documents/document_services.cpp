#include "documents/document_services.h"

#include "core/commands.h"
#include "core/messages.h"
#include "core/program.h"
#include "core/settings.h"
#include "documents/document_window.h"
#include "documents/list_files.h"
#include "documents/project_link.h"
#include "documents/text_box.h"
#include "documents/url_list.h"
#include "platform/clock.h"
#include "platform/dos_path.h"
#include "platform/file_system.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/screen.h"

#include <QAccessible>
#include <QAction>
#include <QComboBox>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QMenu>
#include <QStyle>
#include <QTimer>

#include <algorithm>
#include <new>
#include <optional>

using platform::Answer;
using platform::Buttons;
using platform::Icon;
using platform::RunError;
using platform::setTag;
using platform::tag;

namespace {

const QString kOnTop = QStringLiteral("OnTop");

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

QList<QWidget *> menusNamed(const QStringList &names)
{
    QList<QWidget *> list;
    for (const QString &n : names) {
        if (QMenu *m = program().frame.menus.value(n))
            list.append(m);
    }
    return list;
}

void setMainWindowEnabled(bool enabled)
{
    MainFrame &f = program().frame;
    for (QWidget *bar : {f.toolBar.data(), f.buttonBar.data(), f.projectBar.data(), f.macroBar.data()}) {
        if (bar)
            bar->setEnabled(enabled);
    }
    const QStringList names = {
        QStringLiteral("MenuFile"),   QStringLiteral("MenuProject"), QStringLiteral("MenuEdit"),
        QStringLiteral("MenuFormat"), QStringLiteral("MenuInsert"),  QStringLiteral("MenuOptions"),
        QStringLiteral("MenuRun"),    QStringLiteral("MenuTools"),   QStringLiteral("MenuView")};
    for (QWidget *w : menusNamed(names)) {
        auto *menu = static_cast<QMenu *>(w);
        menu->menuAction()->setEnabled(enabled);
        // A disabled menu must not answer its shortcut keys either.
        menu->setEnabled(enabled);
    }
}

void moveToTop(QList<QPointer<QAction>> &items, const QString &entry)
{
    if (items.size() < 4)
        return;
    auto caption = [](int k, const QString &e) { return QStringLiteral("&%1 ").arg(k) + e; };
    auto entryOf = [&items](int i) { return items.at(i) ? items.at(i)->text().mid(3) : QString(); };
    QStringList entries;
    for (int i = 0; i < 4; ++i)
        entries.append(entryOf(i));
    const qsizetype at = entries.indexOf(entry);
    if (at == 0)
        return;
    if (at == 1 || at == 2) {
        entries.removeAt(at);
    } else {
        entries.removeLast();
    }
    entries.prepend(entry);
    for (int i = 0; i < 4; ++i) {
        if (items.at(i)) {
            items.at(i)->setText(caption(i + 1, entries.at(i)));
            items.at(i)->setVisible(!entries.at(i).isEmpty());
        }
    }
}

} // namespace

// Errors -----------------------------------------------------------------

void ReportError(const RunError &error)
{
    platform::screen::restorePointer();
    // A list file or a page too large to read is the user's file, not a fault.
    if (const auto *big = dynamic_cast<const platform::fs::FileTooBig *>(&error)) {
        Refuse(QStringLiteral("The file (") + big->path() + QStringLiteral(") is to big for Tagsmith."));
        EnableMainWindow();
        return;
    }
    platform::messageBox(QStringLiteral("A critical-error has occured.\n\nError ") + QString::number(error.number()) +
                             QStringLiteral(", ") + error.text() + QStringLiteral("."),
                         Buttons::Ok, Icon::Stop, ErrorMessageTitle);
    EnableMainWindow();
}

void ReportError(const std::exception &error)
{
    if (dynamic_cast<const std::bad_alloc *>(&error))
        ReportError(RunError(platform::ErrOutOfMemory));
    else
        ReportError(RunError(platform::ErrInvalidCall));
}

bool FileExists(const QString &path)
{
    return platform::fs::exists(path);
}

bool HasInvalidNameChars(const QString &name)
{
    for (const QChar c : name) {
        const ushort u = c.unicode();
        if (u <= 34 || (u >= 42 && u <= 44) || u == 47 || (u >= 59 && u <= 63) || u == 93 || u == 94)
            return true;
    }
    return false;
}

QString JoinPath(const QString &directory, const QString &name)
{
    const QString joined = directory + QLatin1Char('\\') + name;
    if (joined.contains(QLatin1String("\\\\")))
        return directory + name;
    return joined;
}

QString ProgramFile(const QString &name)
{
    return JoinPath(program().appDir, name);
}

// Documents --------------------------------------------------------------

QByteArray FileBytes(const DocumentWindow *doc)
{
    QByteArray bytes = doc->textBox()->bytesForSave();
    // A page opened at the limit without a final line break is written back
    // as it was: two more bytes would make it too big to open again.
    if (!bytes.endsWith('\n') && !bytes.endsWith('\r') && bytes.size() + 2 <= MaxDocumentLength)
        bytes += "\r\n";
    return bytes;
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
        if (file.compare(path, Qt::CaseInsensitive) == 0 ||
            (platform::isDrivePath(file) && platform::fs::sameFile(file, path)))
            return doc;
    }
    return nullptr;
}

DocumentWindow *CurrentDocument()
{
    for (DocumentWindow *doc : DocumentWindows()) {
        if (tag(doc) == kOnTop)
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
    for (QWidget *w : platform::Forms::loaded()) {
        if (tag(w) == kOnTop)
            setTag(w, QString());
    }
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
            [&bytes] { bytes = platform::fs::readAll(ProgramFile(QStringLiteral("default.fle")), MaxDocumentLength); });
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
    if (platform::messageBox(LeftCopyQuestion(path, copy), Buttons::YesNo, Icon::Question, MessageTitle) !=
        Answer::Yes)
        return;
    RunCommand([&copy, &path] {
        platform::screen::Hourglass busy;
        platform::fs::putCopyBack(copy, path);
    });
}

void OpenDocumentFile(const QString &path)
{
    // Names do not depend on letter case: another spelling is the same file.
    for (DocumentWindow *doc : DocumentWindows()) {
        if (doc->windowTitle().compare(path, Qt::CaseInsensitive) == 0) {
            if (QMdiArea *mdi = program().frame.mdi)
                mdi->setActiveSubWindow(doc);
            // A minimized window would stay an icon: the user sees nothing open.
            if (doc->isMinimized())
                doc->showNormal();
            doc->raise();
            return;
        }
    }
    if (!FileExists(path)) {
        Refuse(QStringLiteral("Cant find file (") + path + QStringLiteral(")."));
        return;
    }
    DocumentWindow *made = nullptr;
    try {
        if (platform::fs::length(path) > MaxDocumentLength) {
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
        const QByteArray bytes = platform::fs::readAll(path, MaxDocumentLength);
        ClearOnTop();
        made = CreateDocumentWindow();
        made->setDocument(path, bytes);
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
    const QByteArray bytes = FileBytes(doc);
    const QString path = documentPath(doc);
    platform::fs::writeAll(path, bytes);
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

namespace {
// Shows the file dialog for a save; a pending close waits for that dialog
// alone, so it goes if the dialog cannot be shown.
void startSaveDialog(DialogMode mode)
{
    SetDialogMode(mode);
    try {
        ShowDialog(QStringLiteral("FileDialog"));
    } catch (...) {
        SetPendingCloseAction(PendingClose::None);
        throw;
    }
}
} // namespace

void StartSaveFileAs()
{
    startSaveDialog(DialogMode::SaveFileAs);
}

void SaveAllDocuments()
{
    platform::screen::Hourglass busy;
    std::optional<RunError> firstError;
    for (DocumentWindow *doc : DocumentWindows()) {
        const QString title = doc->windowTitle();
        if (!title.contains(QLatin1Char('.')))
            continue;
        const QString path = documentPath(doc);
        if (!platform::isDrivePath(path))
            continue;
        // One page that cannot be written (its folder gone, read-only) does
        // not keep the others from being saved; it keeps its mark, and the
        // first such error is reported once every page had its turn.
        try {
            platform::fs::writeAll(path, FileBytes(doc));
            doc->setChanged(false);
        } catch (const RunError &error) {
            if (!firstError)
                firstError = error;
        }
    }
    if (firstError)
        throw *firstError;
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
            if (tag(doc) == kOnTop)
                IgnoreErrors([doc] { doc->close(); });
        }
    }
}

// Projects ---------------------------------------------------------------

bool ProjectIsOpen()
{
    return program().project.open;
}

QString ProjectDirectory()
{
    return program().project.directory;
}

QString ProjectFileName()
{
    return program().project.fileName;
}

void ShowProject(const OpenProject &project)
{
    program().project = project;
    MainFrame &f = program().frame;
    if (f.projLabels[3])
        f.projLabels[3]->setText(project.fileName);
    if (f.projLabels[4])
        f.projLabels[4]->setText(project.directory);
    if (f.projectBar)
        f.projectBar->setVisible(project.open);
}

bool ProjectIsSaved()
{
    return ProjectIsOpen() && ProjectDirectory().contains(QLatin1String(":\\"));
}

void StartSaveProjectAs()
{
    startSaveDialog(DialogMode::SaveProjectAs);
}

namespace {
ProjectOperations &operations()
{
    static ProjectOperations ops;
    return ops;
}
} // namespace

void SetProjectOperations(ProjectOperations ops)
{
    operations() = std::move(ops);
}

const ProjectOperations &projectOperations()
{
    return operations();
}

void SaveCurrentProject()
{
    if (operations().save)
        operations().save();
}

void CloseCurrentProject()
{
    if (operations().close)
        operations().close();
}

void OpenProjectFile(const QString &path)
{
    if (operations().open)
        operations().open(path);
}

bool AddProjectFile(const QString &directory, const QString &name)
{
    return operations().addFile && operations().addFile(directory, name);
}

// The main window --------------------------------------------------------

void DisableMainWindow()
{
    setMainWindowEnabled(false);
}

void EnableMainWindow()
{
    setMainWindowEnabled(true);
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

bool ProjectClosing()
{
    return program().projectClosing;
}

void SetProjectClosing(bool closing)
{
    program().projectClosing = closing;
}

void SetStatusMessage(const QString &text)
{
    if (QLabel *label = program().frame.statLabel[0]) {
        label->setText(text);
        // The label is read by its text: a screen reader hears the message
        // as it appears.
        QAccessibleEvent changed(label, QAccessible::NameChanged);
        QAccessible::updateAccessibility(&changed);
    }
}

void SetToolBarEnabled(bool enabled)
{
    if (QWidget *bar = program().frame.toolBar)
        bar->setEnabled(enabled);
}

// Lists beside the program -----------------------------------------------

void RecordUrl(const QString &url)
{
    const QString u = WithoutTrailingBlanks(url);
    if (u.isEmpty())
        return;
    const QString file = UrlListFile();
    ListFile list = ReadListFile(file);
    if (!ShouldRecordUrl(list.lines, u))
        return;
    // The whole list is written again rather than appended to, so that a
    // last line without its line break is ended and a write that fails part
    // way leaves the list as it was.
    list.lines.append(AutoSavedName(platform::clock::now()) + QLatin1Char('|') + u);
    RewriteListFile(file, list);
    if (QComboBox *combo = program().frame.urlList)
        combo->addItem(u);
}

void AddToRecentFiles()
{
    if (ProjectIsOpen())
        return;
    if (!program().marks.recentFilesOpen)
        return;
    DocumentWindow *doc = CurrentDocument();
    if (!doc || doc->windowTitle().contains(QLatin1String("Untitled")))
        return;
    moveToTop(program().frame.recentFiles, doc->windowTitle());
}

void AddToRecentProjects()
{
    if (!ProjectIsOpen() || ProjectFileName().contains(QLatin1String("Untitled")))
        return;
    moveToTop(program().frame.recentProjects, JoinPath(ProjectDirectory(), ProjectFileName()));
}

void LoadRecentLists()
{
    MainFrame &f = program().frame;
    for (int k = 1; k <= 4; ++k) {
        const QString file = GetIni(ini::Paths, QStringLiteral("File%1").arg(k));
        const QString project = GetIni(ini::Paths, QStringLiteral("Project%1").arg(k));
        if (k <= f.recentFiles.size() && f.recentFiles.at(k - 1)) {
            f.recentFiles.at(k - 1)->setText(QStringLiteral("&%1 ").arg(k) + file);
            f.recentFiles.at(k - 1)->setVisible(!file.isEmpty());
        }
        if (k <= f.recentProjects.size() && f.recentProjects.at(k - 1)) {
            f.recentProjects.at(k - 1)->setText(QStringLiteral("&%1 ").arg(k) + project);
            f.recentProjects.at(k - 1)->setVisible(!project.isEmpty());
        }
    }
}

void SaveRecentLists()
{
    MainFrame &f = program().frame;
    for (int k = 1; k <= 4; ++k) {
        if (k <= f.recentFiles.size() && f.recentFiles.at(k - 1))
            WriteIni(ini::Paths, QStringLiteral("File%1").arg(k), f.recentFiles.at(k - 1)->text().mid(3));
        if (k <= f.recentProjects.size() && f.recentProjects.at(k - 1))
            WriteIni(ini::Paths, QStringLiteral("Project%1").arg(k), f.recentProjects.at(k - 1)->text().mid(3));
    }
}

void AppendHistory()
{
    const DialogMode mode = CurrentDialogMode();
    QString name;
    if (mode == DialogMode::FileHistory)
        name = QStringLiteral("history.fle");
    else if (mode == DialogMode::BrowserHistory)
        name = QStringLiteral("browser.fle");
    else
        return;
    const QString file = ProgramFile(name);
    const QString entry = program().historyEntry;
    if (!FileExists(file)) {
        platform::fs::writeLines(file, {entry});
        return;
    }
    const QString temp = ProgramFile(QStringLiteral("history.tmp"));
    auto copyLimited = [](const QStringList &lines) {
        QStringList kept;
        int count = 0;
        for (const QString &line : lines) {
            kept.append(line);
            if (++count > 250)
                break;
        }
        return kept;
    };
    platform::fs::writeOwnFile(temp, platform::fs::lineBytes(copyLimited(platform::fs::readLines(file))));
    QStringList lines = {entry};
    lines += copyLimited(platform::fs::readLines(temp));
    platform::fs::writeLines(file, lines);
    platform::fs::deleteFile(temp);
}
