#include "custom/macros.h"

#include "core/command_names.h"
#include "core/commands.h"
#include "core/messages.h"
#include "core/program.h"
#include "core/settings.h"
#include "custom/custom_commands.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/list_files.h"
#include "documents/text_box.h"
#include "platform/keystrokes.h"

#include <QComboBox>
#include <QEvent>
#include <QPointer>
#include <QWidget>

namespace {

// The document a macro plays into going away (its window closed by a key of
// the macro, or by the program) drops the keys still to come: they would go
// on into whatever window comes forward.
class StopWhenClosed : public QObject {
public:
    explicit StopWhenClosed(QWidget *window) : m_window(window)
    {
        if (!window)
            return;
        window->installEventFilter(this);
        connect(window, &QObject::destroyed, this, [] { platform::keys::stopSending(); });
    }
    ~StopWhenClosed() override
    {
        if (m_window)
            m_window->removeEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        // Hidden itself, not along with the main window.
        if (event->type() == QEvent::Hide && watched == m_window && m_window->isHidden())
            platform::keys::stopSending();
        return false;
    }

private:
    QPointer<QWidget> m_window;
};

} // namespace

QString MacroFile()
{
    return ProgramFile(QStringLiteral("macro.fle"));
}

QStringList MacroNames()
{
    return ListFileNames(MacroFile());
}

void LoadMacroList(QComboBox *combo)
{
    if (!combo)
        return;
    combo->clear();
    combo->addItems(MacroNames());
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
}

QString NoMacroMessage()
{
    return QStringLiteral("This Button does not have a Macro assigned to it.");
}

QString MacroNeedsFileMessage()
{
    return QStringLiteral("You can only use a Macro when a file is open.");
}

QString AssignPrompt()
{
    return QStringLiteral(
        "Enter a number between 1 and 15.\n\nThe Macro will be assigned to the specified Macro button.");
}

QString AssignRetryMessage()
{
    return QStringLiteral("You did not enter a number between 1 and 15.\n\nPlease try again");
}

void PlayMacro(const QString &name)
{
    if (name.isEmpty()) {
        Refuse(NoMacroMessage());
        return;
    }
    // Counted by document windows: an open dialog is not a document.
    if (DocumentWindows().isEmpty()) {
        Refuse(MacroNeedsFileMessage());
        return;
    }
    const std::optional<QString> keys = FindListEntry(ReadListFile(MacroFile()).lines, name);
    if (!keys) {
        Refuse(NoMacroMessage());
        return;
    }
    // A string the service cannot read types nothing at all, rather than
    // the keys before its fault.
    if (!platform::keys::check(*keys))
        return;
    FocusCurrentDocument();
    const StopWhenClosed watch(CurrentDocument());
    platform::keys::send(*keys, CurrentText());
}

QString MacroButtonKey(int number)
{
    return QStringLiteral("MacroButton%1").arg(number);
}

QString MacroButtonHint(const QString &macro)
{
    return macro.isEmpty() ? QStringLiteral("Assigned Macro Button.")
                           : QStringLiteral("Assigned Macro Button: ") + macro;
}

void ShowMacroAssignments()
{
    const QList<QPointer<QWidget>> &buttons = program().frame.macroButtons;
    for (int i = 0; i < buttons.size(); ++i) {
        if (QWidget *b = buttons.at(i)) {
            const QString hint = MacroButtonHint(GetIni(ini::Macro, MacroButtonKey(i + 1)));
            b->setToolTip(hint);
            b->setAccessibleName(hint);
        }
    }
}

int MacroButtonNumber(const QString &answer)
{
    const int n = LeadingNumber(answer);
    return n >= 1 && n <= 15 ? n : 0;
}

void registerMacros()
{
    RegisterCommands({
        {cmd::PlayMacro, CommandWithText(&PlayMacro)},
    });
}
