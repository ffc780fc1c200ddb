/*
 * Builds the User Tools dialog from the stored slots and saves them when OK is pressed. The
 * constructor fills one caption and one path field per slot, and tools() reads them back in the
 * same index order. pressOk() passes that copy to SaveUserTools(), shows the resulting paths, and
 * then either stays open at a refused path or reloads the tool items and closes.
 */
#include "custom/user_tool_form.h"

#include "core/command_names.h"
#include "core/commands.h"
#include "core/messages.h"
#include "custom/custom_commands.h"
#include "documents/document_services.h"
#include "platform/screen.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace {


QLineEdit *field(QWidget *parent, const QString &name, const QString &caption, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAccessibleName(caption);
    e->setMaxLength(maxLength);
    return e;
}

} // namespace

UserToolForm::UserToolForm(QWidget *parent)
    : BuilderDialog(QStringLiteral("UserToolForm"), QStringLiteral("User Tools"), parent)
{
    platform::screen::Hourglass busy;
    auto *grid = new QGridLayout(this);
    auto *captionFrame = makeFrame(this, QStringLiteral("Frame1(0)"), QStringLiteral("Caption"));
    auto *pathFrame = makeFrame(this, QStringLiteral("Frame1(1)"), QStringLiteral("Path"));
    auto *captionLayout = new QVBoxLayout(captionFrame);
    auto *pathLayout = new QVBoxLayout(pathFrame);

    const UserTools stored = ReadUserTools();
    QWidget *previous = nullptr;
    // Slot 2 goes to index 0 and slot 11 to index 9. The header's two field arrays have a fixed
    // size of 10, so a change to the slot range must change them too.
    for (int n = FirstToolSlot; n <= LastToolSlot; ++n) {
        const size_t i = size_t(n - FirstToolSlot);
        const QString number = QString::number(n);
        QLineEdit *caption = field(captionFrame, QStringLiteral("ToolCaption(%1)").arg(n),
                                   QStringLiteral("Caption ") + number, ToolCaptionLength);
        QLineEdit *path =
            field(pathFrame, QStringLiteral("ToolPath(%1)").arg(n), QStringLiteral("Path ") + number, ToolPathLength);
        caption->setText(stored[i].caption);
        path->setText(stored[i].path);
        captionLayout->addWidget(caption);
        pathLayout->addWidget(path);
        // Row by row, the caption before the path.
        if (previous)
            setTabOrder(previous, caption);
        setTabOrder(caption, path);
        previous = path;
        m_captions[i] = caption;
        m_paths[i] = path;
    }
    captionFrame->setMinimumWidth(150);
    pathFrame->setMinimumWidth(380);

    QPushButton *ok = makeButton(this, QStringLiteral("Command1(0)"), QStringLiteral("OK"));
    QPushButton *cancel = makeButton(this, QStringLiteral("Command1(1)"), QStringLiteral("Cancel"));
    ok->setDefault(true);
    // After the loop `previous` is the path field of the last slot, so the buttons follow all the
    // fields in the tab order.
    setTabOrder(previous, ok);
    setTabOrder(ok, cancel);
    connect(ok, &QPushButton::clicked, this, &UserToolForm::pressOk);
    connect(cancel, &QPushButton::clicked, this, &UserToolForm::reject);

    grid->addWidget(captionFrame, 0, 0, 1, 1);
    // The path frame spans columns 1 and 2, and the button row below spans all three.
    grid->addWidget(pathFrame, 0, 1, 1, 2);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    grid->addLayout(buttons, 1, 0, 1, 3);
}

UserTools UserToolForm::tools() const
{
    UserTools t;
    for (size_t i = 0; i < t.size(); ++i)
        t[i] = {m_captions[i]->text(), m_paths[i]->text()};
    return t;
}

void UserToolForm::pressOk()
{
    // A working copy: SaveUserTools() changes its paths, while the fields keep the typed text
    // until the loop below.
    UserTools t = tools();
    int refused = 0;
    RunCommand([&] { refused = SaveUserTools(t, [](const QString &path) { return FileExists(path); }); });
    // The fields show the paths as they were stored (or checked).
    for (size_t i = 0; i < t.size(); ++i) {
        if (m_paths[i]->text() != t[i].path)
            m_paths[i]->setText(t[i].path);
    }
    if (refused) {
        // The result is a slot number, not an index: 5 means m_paths[3]. Zero is free to mean
        // success because slots start at 2.
        QLineEdit *path = m_paths[size_t(refused - FirstToolSlot)];
        Refuse(MissingToolMessage(path->text()));
        path->setFocus();
        path->selectAll();
        // The dialog stays open for a correction. Slots before the refused one are already
        // written, and the next OK goes through all of them again from the first.
        return;
    }
    RunCommand([] { RunNamedCommand(cmd::LoadUserToolItems); });
    accept();
}

void ShowUserToolForm()
{
    BuilderDialog::open<UserToolForm>();
}

void registerUserToolForm()
{
    // Makes the dialog reachable through its command name; the entry needs a plain function, hence
    // ShowUserToolForm().
    RegisterCommands({
        {cmd::UserTools, &ShowUserToolForm},
    });
}
