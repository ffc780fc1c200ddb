/*
 * Moves, renames or deletes a document's file and stores the browser path. One dialog serves the
 * move, the rename and the browser path: its constructor reads the current dialog mode, so the
 * mode has to be set before the dialog is built. ok() hands the typed text to the functions in
 * `change`, and their result decides whether the dialog closes. The main window is disabled when
 * the dialog opens and enabled again in closeEvent(). Deleting needs no dialog, only a
 * confirmation.
 */
#include "documents/change_dialog.h"

#include "core/command_names.h"
#include "core/commands.h"
#include "core/messages.h"
#include "core/program.h"
#include "core/settings.h"
#include "documents/document_commands.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/file_dialog.h"
#include "documents/tool_window.h"
#include "platform/dos_path.h"
#include "platform/file_system.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/screen.h"

#include <QCloseEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QPushButton>

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace {

const QString kTryAgain = QStringLiteral(").\n\nPlease try again.");

// Callers return false straight after this, which keeps the dialog open with the typed text still
// in it.
void refuse(const QString &text)
{
    platform::messageBox(text, Buttons::Ok, Icon::Stop, MessageTitle);
}

// Only trailing spaces go; leading ones stay. "Page.HTM  " becomes "page.htm", or "Page.HTM" with
// keepCase.
QString cleaned(const QString &text, bool keepCase = false)
{
    QString t = keepCase ? text : text.toLower();
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

void showDialog()
{
    // Nothing here has to delete the dialog: WA_DeleteOnClose, set in the constructor, frees it
    // when it closes.
    auto *dialog = new ChangeDialog(program().frame.mainForm.data());
    dialog->show();
    dialog->activateWindow();
}

} // namespace

namespace change {

QString FileNameOf(const QString &title)
{
    return platform::dosFileName(title);
}

// All checks come before the first change on disk, so a refusal leaves both files and the title as
// they were. Without a document there is nothing to do, and true lets the dialog close.
bool MoveOrRename(DocumentWindow *doc, DialogMode mode, const QString &sourceLabel, const QString &destination)
{
    const bool lifted = LimitsLifted();
    const QString text = cleaned(destination, lifted);
    if (!doc)
        return true;
    const QString fileName = FileNameOf(text);
    // A plain comparison with the label, where letter case counts. Another spelling of the same
    // path gets past it and is left to the sameFile() check further down.
    if (sourceLabel == text) {
        refuse(QStringLiteral("Your destination file specification is the same as the source.\n\nPlease try again."));
        return false;
    }
    // The window title is the file's full path. A rename keeps everything up to and including the
    // last backslash: "C:\web\a.htm" with "b.htm" typed gives "C:\web\b.htm". A move takes the
    // typed text as the whole path. Lifted, this first target is replaced by the resolved one.
    const QString source = doc->windowTitle();
    // Lifted, a drive or folder typed goes there, seen from the file's own
    // directory, for a move and a rename alike.
    QString target =
        mode == DialogMode::RenameFile ? source.left(source.lastIndexOf(QLatin1Char('\\')) + 1) + text : text;
    if (lifted)
        target = platform::resolveDosPath(platform::dosDirectory(source), text);
    else
        target = platform::normalDosPath(target);
    // An empty target would leave the brackets in the message empty, so the typed text is shown
    // instead.
    const QString incorrect = QStringLiteral("The path (") + (target.isEmpty() ? text : target) +
                              QStringLiteral(") is not correct.\n\nPlease try again.");
    if (!platform::isDrivePath(target)) {
        refuse(incorrect);
        return false;
    }
    const QString tooLong =
        QStringLiteral("The file name (") + fileName + QStringLiteral(") is to long.\n\nPlease try again.");
    const QString cantBeUsed =
        QStringLiteral("The file name or path (") + target + QStringLiteral(") cant be used.\n\nPlease try again.");
    // mid(3) steps over the drive, colon and backslash, so "C:\web\new\a.htm" is checked as "web",
    // "new" and "a.htm". The drive path check above has to come first for this to hold.
    if (lifted) {
        // Every directory on the way is a name too.
        for (const QString &part : target.mid(3).split(QLatin1Char('\\'))) {
            const LongName check = CheckLongName(part);
            if (check != LongName::Fits) {
                // The too-long message quotes fileName, so it is used only when the failing part
                // has that text. A directory that fails is reported with the whole target.
                refuse(check == LongName::TooLong && part == fileName ? tooLong : cantBeUsed);
                return false;
            }
        }
        // A missing directory is refused here, not created.
        if (!platform::fs::directoryExists(platform::dosDirectory(target))) {
            refuse(incorrect);
            return false;
        }
    } else {
        if (!filedialog::LooksLikeFileName(fileName)) {
            refuse(QStringLiteral("The format of the file (") + fileName +
                   QStringLiteral(") is not correct.\n\nPlease try again."));
            return false;
        }
        // The count includes the dot and extension: "homepage.htm" has exactly 12 characters and
        // passes, "homepages.htm" has 13 and is refused.
        if (fileName.size() > 12) {
            refuse(tooLong);
            return false;
        }
        // Tests the whole target, directories included, where the two checks before it look at the
        // file name alone.
        if (HasInvalidNameChars(target)) {
            refuse(cantBeUsed);
            return false;
        }
    }
    // Names are found without regard to letter case: a destination that only
    // spells the source differently is the source, and replacing it would
    // delete the file itself. Lifted, names keep their case, so a file name
    // in other letters in the same directory renames the file to them.
    const bool sameFile = platform::fs::sameFile(source, target);
    // Going from "C:\web\a.htm" to "C:\web\A.htm" sets this. It lets the change past the refusal
    // below and skips the replace question, whose Yes would delete the source itself. The
    // directories are compared without case, so only the file name's letters count.
    const bool newLetters =
        sameFile && NewLetters(platform::dosFileName(source), fileName) &&
        platform::dosDirectory(target).compare(platform::dosDirectory(source), Qt::CaseInsensitive) == 0;
    if (sameFile && !newLetters) {
        refuse(QStringLiteral("Your destination file specification is the same as the source.\n\nPlease try again."));
        return false;
    }
    // Another window holds the destination's file: it would be left on a
    // file that is gone, and its next save would overwrite the moved one.
    if (DocumentForFile(target, doc)) {
        refuse(QStringLiteral("The file specification (") + target +
               QStringLiteral(") matches an open file.\n\nPlease try again."));
        return false;
    }
    // Asked only once the name is known to be usable, so that a refused name
    // never costs the user the file that is there.
    if (!newLetters && FileExists(target)) {
        // No returns false, so the dialog stays open and another name can be typed.
        if (platform::messageBox(QStringLiteral("The file (") + target +
                                     QStringLiteral(") already exists.\n\nReplace existing file."),
                                 Buttons::YesNo, Icon::Question, MessageTitle) == Answer::No)
            return false;
        platform::fs::deleteFile(target);
    }
    platform::fs::renameFile(source, target);
    // The title has to follow the file, because a later move, rename or delete takes the path from
    // it. When only letters change, the directory keeps the spelling it had in the source.
    doc->setWindowTitle(newLetters ? JoinPath(platform::dosDirectory(source), fileName) : target);
    // The list takes the current document; another one enters it when it is
    // activated again.
    if (doc == CurrentDocument())
        AddToRecentFiles();
    return true;
}

// The path is stored just as it was tested: in lower case and without trailing blanks. Existence
// is the only condition; whether the file is a program is not checked.
bool SetBrowserPath(const QString &path)
{
    const QString text = cleaned(path);
    if (!FileExists(text)) {
        refuse(QStringLiteral("The file (") + text + QStringLiteral(") does not exist.\n\nPlease try again."));
        return false;
    }
    WriteIni(ini::Paths, ini::Browser, text);
    return true;
}

void DeleteCurrentFile()
{
    DocumentWindow *doc = CurrentDocument();
    if (!doc)
        return;
    const QString path = doc->windowTitle();
    // Anything other than a clear Yes keeps the file.
    if (platform::messageBox(QStringLiteral("Confirm delete file. \n\n(") + path + QLatin1Char(')'), Buttons::YesNo,
                             Icon::Question, MessageTitle) != Answer::Yes)
        return;
    // The file goes first: if it cannot be deleted the window keeps its mark.
    platform::fs::deleteFile(path);
    // The mark is cleared before close(), so that the window does not close as a document with
    // unsaved changes.
    doc->setChanged(false);
    doc->close();
}

} // namespace change

// Builds the widgets for every mode first, then hides, fills or retitles them for the current one.
ChangeDialog::ChangeDialog(QWidget *parent)
    : QDialog(parent), m_fromCaption(new QLabel(QStringLiteral("From:"), this)),
      m_toCaption(new QLabel(QStringLiteral("To:"), this)), m_source(new QLabel(this)),
      m_destination(new QLineEdit(this))
{
    setObjectName(QStringLiteral("ChangeDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A title and a close box, no minimize or maximize.
    setWindowFlags(ToolWindowFlags);
    setWindowTitle(QStringLiteral("Form1"));
    platform::Forms::load(this);
    m_fromCaption->setObjectName(QStringLiteral("Label1(0)"));
    m_fromCaption->setAccessibleName(m_fromCaption->text());
    m_toCaption->setObjectName(QStringLiteral("Label1(1)"));
    m_toCaption->setAccessibleName(m_toCaption->text());
    m_source->setObjectName(QStringLiteral("Label2"));
    // Read by the source it shows.
    m_source->setAccessibleDescription(QStringLiteral("From:"));
    m_destination->setObjectName(QStringLiteral("Text1"));
    m_destination->setAccessibleName(QStringLiteral("To:"));
    m_toCaption->setBuddy(m_destination);
    auto *row = new QHBoxLayout;
    m_okButton = AddCommandButton(this, row, 0, "OK");
    m_cancelButton = AddCommandButton(this, row, 1, "Cancel");
    m_browseButton = AddCommandButton(this, row, 2, "Browse");
    m_helpButton = AddCommandButton(this, row, 3, "Help");
    m_okButton->setDefault(true);
    auto *grid = new QGridLayout(this);
    grid->addWidget(m_fromCaption, 0, 0);
    grid->addWidget(m_source, 0, 1);
    grid->addWidget(m_toCaption, 1, 0);
    grid->addWidget(m_destination, 1, 1);
    grid->addLayout(row, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    resize(460, 130);

    // Read once and kept: ok(), browse() and closeEvent() go by m_mode, so a later change of the
    // program's mode does not turn this dialog into another one.
    m_mode = CurrentDialogMode();
    if (m_mode == DialogMode::SetBrowser) {
        setWindowTitle(QStringLiteral("Set Browser Path"));
        m_fromCaption->hide();
        m_source->hide();
        m_helpButton->hide();
        m_toCaption->setText(QStringLiteral("Path:"));
        m_destination->setAccessibleName(QStringLiteral("Path:"));
    } else {
        // If this window is destroyed while the dialog is up, the QPointer becomes null and OK
        // just closes the dialog.
        m_document = CurrentDocument();
        const QString title = m_document ? m_document->windowTitle() : QString();
        const QString name = change::FileNameOf(title);
        m_destination->setText(name);
        // The source label is more than display: ok() passes its text to MoveOrRename() for
        // comparison with the typed one. It therefore shows the bare name for a rename and the
        // full path for a move.
        if (m_mode == DialogMode::RenameFile) {
            setWindowTitle(QStringLiteral("Rename File (") + name + QLatin1Char(')'));
            m_source->setText(name);
            m_browseButton->hide();
            m_destination->selectAll();
        } else {
            setWindowTitle(QStringLiteral("Move File (") + name + QLatin1Char(')'));
            m_source->setText(title);
        }
    }
    // Disabled after the name is filled in and before textChanged is connected, so the prefilled
    // text does not enable OK. The first edit does, and it stays enabled from then on.
    m_okButton->setEnabled(false);
    connect(m_destination, &QLineEdit::textChanged, this, [this] { m_okButton->setEnabled(true); });
    connect(m_okButton, &QPushButton::clicked, this, &ChangeDialog::ok);
    connect(m_cancelButton, &QPushButton::clicked, this, &ChangeDialog::close);
    connect(m_browseButton, &QPushButton::clicked, this, &ChangeDialog::browse);
    connect(m_helpButton, &QPushButton::clicked, this, [] { ShowMenuBarHelp(); });
    platform::screen::centre(this);
    DisableMainWindow();
}

ChangeDialog::~ChangeDialog()
{
    // Needed when the dialog is destroyed without a close event, as when its parent is deleted.
    // After an ordinary close this is the second call.
    platform::Forms::forget(this);
}

void ChangeDialog::ok()
{
    // Starts as false so that a command ending in an error counts as not done and the dialog stays
    // open. The lambda writes to it by reference, so it has to run before RunCommand() returns.
    bool done = false;
    RunCommand([this, &done] {
        done = m_mode == DialogMode::SetBrowser
                   ? change::SetBrowserPath(m_destination->text())
                   : change::MoveOrRename(m_document, m_mode, m_source->text(), m_destination->text());
    });
    if (done)
        close();
    else if (isVisible())
        DisableMainWindow(); // an error report enabled it
}

void ChangeDialog::browse()
{
    // A chosen path goes into the box through setText(), so a changed text also enables OK.
    RunCommand([this] {
        BrowseForFile({m_mode, {this}, m_destination, [this](const QString &path) { m_destination->setText(path); }});
    });
}

void ChangeDialog::closeEvent(QCloseEvent *event)
{
    EnableMainWindow();
    // Only the browser path form resets the mode; a move or rename leaves it as it is.
    if (m_mode == DialogMode::SetBrowser)
        SetDialogMode(DialogMode::None);
    platform::Forms::forget(this);
    // Not QDialog::closeEvent: it would reject() and come back here.
    QWidget::closeEvent(event);
}

void ChangeDialog::changeEvent(QEvent *event)
{
    // Activation can come back after something else has enabled the main window, so it is disabled
    // again. The event is also sent when activation is lost, which isActiveWindow() filters out.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        DisableMainWindow();
    QDialog::changeEvent(event);
}

void registerChangeDialog()
{
    // Move, rename and browser path share the first command and differ only by the dialog mode.
    RegisterCommands({
        {cmd::ChangeDialog, &showDialog},
        {QStringLiteral("DeleteFile"), [] { change::DeleteCurrentFile(); }},
    });
}
