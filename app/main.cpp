#include "app/app_commands.h"
#include "app/application.h"
#include "app/command_line.h"
#include "app/file_opening.h"
#include "app/start_form.h"
#include "app/version.h"
#include "platform/accessibility.h"
#include "platform/caret_blink.h"
#include "platform/program_directory.h"

#include <cstdio>

namespace {
int printAndEnd(const CommandLine &line)
{
    std::fputs(line.output.toLocal8Bit().constData(), line.toStandardError ? stderr : stdout);
    return line.exitCode;
}
} // namespace

int main(int argc, char *argv[])
{
    QStringList arguments;
    for (int i = 0; i < argc; ++i)
        arguments.append(QString::fromLocal8Bit(argv[i]));
    // Read before the application object, which a second start handing its
    // files over, --help and --version never need.
    CommandLine line = ReadCommandLine(arguments);
    if (line.action == CommandLine::Action::Exit)
        return printAndEnd(line);
    if (!line.files.isEmpty() && HandFilesToRunningInstance(platform::programDirectoryHost(), line.files))
        return 0;

    // Qt reads its own options only when there are some: a file named
    // "-style" after "--" stays a file.
    int qtArgc = line.qtOptions ? argc : 1;
    Application app(qtArgc, argv);
    if (line.qtOptions) {
        line = ReadCommandLine(QCoreApplication::arguments());
        if (line.action == CommandLine::Action::Exit || line.qtOptions)
            return printAndEnd(line);
        if (!line.files.isEmpty() && HandFilesToRunningInstance(platform::programDirectoryHost(), line.files))
            return 0;
    }
    platform::installAccessibleInterfaces();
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
    auto *start = new StartForm(line.files);
    if (!start->load())
        return 0;
    start->show();
    return QApplication::exec();
}
