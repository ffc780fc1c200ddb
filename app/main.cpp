#include "app/app_commands.h"
#include "app/application.h"
#include "app/start_form.h"
#include "app/version.h"
#include "platform/caret_blink.h"

int main(int argc, char *argv[])
{
    Application app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Tagsmith"));
    QApplication::setApplicationVersion(QStringLiteral(TAGSMITH_VERSION));
    QApplication::setDesktopFileName(QStringLiteral(TAGSMITH_APP_ID));
    QApplication::setWindowIcon(ProgramIcon());
    // The last window closing is not the end: the start window closes before
    // the main window shows. The main window ends the program itself.
    QApplication::setQuitOnLastWindowClosed(false);

    // The caret stops blinking after ten seconds without input.
    const CaretBlinkLimit caret;

    registerAllCommands();
    auto *start = new StartForm;
    if (!start->load())
        return 0;
    start->show();
    return QApplication::exec();
}
