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

void refuse(const QString &text)
{
    platform::messageBox(text, Buttons::Ok, Icon::Stop, MessageTitle);
}

QString cleaned(const QString &text)
{
    QString t = text.toLower();
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t;
}

void showDialog()
{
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

bool MoveOrRename(DocumentWindow *doc, DialogMode mode, const QString &sourceLabel, const QString &destination)
{
    const QString text = cleaned(destination);
    if (!doc)
        return true;
    const QString fileName = FileNameOf(text);
    if (sourceLabel == text) {
        refuse(QStringLiteral("Your destination file specification is the same as the source.\n\nPlease try again."));
        return false;
    }
    const QString source = doc->windowTitle();
    const QString target =
        mode == DialogMode::RenameFile ? source.left(source.lastIndexOf(QLatin1Char('\\')) + 1) + text : text;
    if (!platform::isDrivePath(target)) {
        refuse(QStringLiteral("The path (") + target + QStringLiteral(") is not correct.\n\nPlease try again."));
        return false;
    }
    if (!filedialog::LooksLikeFileName(fileName)) {
        refuse(QStringLiteral("The format of the file (") + fileName +
               QStringLiteral(") is not correct.\n\nPlease try again."));
        return false;
    }
    if (fileName.size() > 12) {
        refuse(QStringLiteral("The file name (") + fileName + QStringLiteral(") is to long.\n\nPlease try again."));
        return false;
    }
    if (HasInvalidNameChars(target)) {
        refuse(QStringLiteral("The file name or path (") + target +
               QStringLiteral(") cant be used.\n\nPlease try again."));
        return false;
    }
    // Names are found without regard to letter case: a destination that only
    // spells the source differently is the source, and replacing it would
    // delete the file itself.
    if (platform::fs::sameFile(source, target)) {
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
    if (FileExists(target)) {
        if (platform::messageBox(QStringLiteral("The file (") + target +
                                     QStringLiteral(") already exists.\n\nReplace existing file."),
                                 Buttons::YesNo, Icon::Question, MessageTitle) == Answer::No)
            return false;
        platform::fs::deleteFile(target);
    }
    platform::fs::renameFile(source, target);
    doc->setWindowTitle(target);
    // The list takes the current document; another one enters it when it is
    // activated again.
    if (doc == CurrentDocument())
        AddToRecentFiles();
    return true;
}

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
    if (platform::messageBox(QStringLiteral("Confirm delete file. \n\n(") + path + QLatin1Char(')'), Buttons::YesNo,
                             Icon::Question, MessageTitle) != Answer::Yes)
        return;
    // The file goes first: if it cannot be deleted the window keeps its mark.
    platform::fs::deleteFile(path);
    doc->setChanged(false);
    doc->close();
}

} // namespace change

ChangeDialog::ChangeDialog(QWidget *parent) : QDialog(parent), m_label2(new QLabel(this)), m_text1(new QLineEdit(this))
{
    setObjectName(QStringLiteral("ChangeDialog"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A title and a close box, no minimize or maximize.
    setWindowFlags(ToolWindowFlags);
    setWindowTitle(QStringLiteral("Form1"));
    platform::Forms::load(this);
    for (int i = 0; i < 2; ++i) {
        auto *l = new QLabel(i == 0 ? QStringLiteral("From:") : QStringLiteral("To:"), this);
        l->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        l->setAccessibleName(l->text());
        m_label1.append(l);
    }
    m_label2->setObjectName(QStringLiteral("Label2"));
    // Read by the source it shows.
    m_label2->setAccessibleDescription(QStringLiteral("From:"));
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setAccessibleName(QStringLiteral("To:"));
    m_label1[1]->setBuddy(m_text1);
    const char *const captions[] = {"OK", "Cancel", "Browse", "Help"};
    auto *row = new QHBoxLayout;
    for (int i = 0; i < 4; ++i) {
        auto *b = new QPushButton(QLatin1String(captions[i]), this);
        b->setObjectName(QStringLiteral("Command1(%1)").arg(i));
        b->setAccessibleName(QLatin1String(captions[i]));
        b->setAutoDefault(false);
        row->addWidget(b);
        m_command1.append(b);
    }
    m_command1[0]->setDefault(true);
    auto *grid = new QGridLayout(this);
    grid->addWidget(m_label1[0], 0, 0);
    grid->addWidget(m_label2, 0, 1);
    grid->addWidget(m_label1[1], 1, 0);
    grid->addWidget(m_text1, 1, 1);
    grid->addLayout(row, 2, 0, 1, 2);
    grid->setColumnStretch(1, 1);
    resize(460, 130);

    m_mode = CurrentDialogMode();
    if (m_mode == DialogMode::SetBrowser) {
        setWindowTitle(QStringLiteral("Set Browser Path"));
        m_label1[0]->hide();
        m_label2->hide();
        m_command1[3]->hide();
        m_label1[1]->setText(QStringLiteral("Path:"));
        m_text1->setAccessibleName(QStringLiteral("Path:"));
    } else {
        m_document = CurrentDocument();
        const QString title = m_document ? m_document->windowTitle() : QString();
        const QString name = change::FileNameOf(title);
        m_text1->setText(name);
        if (m_mode == DialogMode::RenameFile) {
            setWindowTitle(QStringLiteral("Rename File (") + name + QLatin1Char(')'));
            m_label2->setText(name);
            m_command1[2]->hide();
            m_text1->selectAll();
        } else {
            setWindowTitle(QStringLiteral("Move File (") + name + QLatin1Char(')'));
            m_label2->setText(title);
        }
    }
    m_command1[0]->setEnabled(false);
    connect(m_text1, &QLineEdit::textChanged, this, [this] { m_command1[0]->setEnabled(true); });
    connect(m_command1[0], &QPushButton::clicked, this, &ChangeDialog::ok);
    connect(m_command1[1], &QPushButton::clicked, this, &ChangeDialog::close);
    connect(m_command1[2], &QPushButton::clicked, this, &ChangeDialog::browse);
    connect(m_command1[3], &QPushButton::clicked, this, [] { ShowMenuBarHelp(); });
    platform::screen::centre(this);
    DisableMainWindow();
}

ChangeDialog::~ChangeDialog()
{
    platform::Forms::forget(this);
}

void ChangeDialog::ok()
{
    bool done = false;
    RunCommand([this, &done] {
        done = m_mode == DialogMode::SetBrowser
                   ? change::SetBrowserPath(m_text1->text())
                   : change::MoveOrRename(m_document, m_mode, m_label2->text(), m_text1->text());
    });
    if (done)
        close();
    else if (isVisible())
        DisableMainWindow(); // an error report enabled it
}

void ChangeDialog::browse()
{
    RunCommand([this] {
        SetDialogMode(m_mode);
        ShowDialog(cmd::FileDialog);
    });
}

void ChangeDialog::closeEvent(QCloseEvent *event)
{
    EnableMainWindow();
    if (m_mode == DialogMode::SetBrowser)
        SetDialogMode(DialogMode::None);
    platform::Forms::forget(this);
    // Not QDialog::closeEvent: it would reject() and come back here.
    QWidget::closeEvent(event);
}

void ChangeDialog::changeEvent(QEvent *event)
{
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        DisableMainWindow();
    QDialog::changeEvent(event);
}

void registerChangeDialog()
{
    RegisterCommands({
        {cmd::ChangeDialog, &showDialog},
        {QStringLiteral("DeleteFile"), [] { change::DeleteCurrentFile(); }},
    });
}
