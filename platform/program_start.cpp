#include "platform/program_start.h"

#include "platform/dos_path.h"
#include "platform/run_error.h"

#include <QFileInfo>
#include <QProcess>

namespace platform {

namespace {
struct Capture {
    bool on = false;
    QStringList lines;
};
Capture &capture()
{
    static Capture c;
    return c;
}
} // namespace

ProgramCommand resolveCommandLine(const QString &commandLine)
{
    const QString line = commandLine.trimmed();
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    const QString program = blank < 0 ? line : line.left(blank);
    const QString argument = blank < 0 ? QString() : line.mid(blank + 1);
    return resolveCommand(program, argument);
}

ProgramCommand resolveCommand(const QString &program, const QString &argument)
{
    if (program.isEmpty())
        throw RunError(ErrFileNotFound);

    ProgramCommand command;
    command.program = isDrivePath(program) ? DriveMap::instance().toHost(program) : program;
    if (!argument.isEmpty())
        command.arguments.append(isDrivePath(argument) ? DriveMap::instance().toHost(argument) : argument);
    return command;
}

void startProgram(const QString &commandLine)
{
    const QString line = commandLine.trimmed();
    const qsizetype blank = line.indexOf(QLatin1Char(' '));
    startProgram(blank < 0 ? line : line.left(blank), blank < 0 ? QString() : line.mid(blank + 1));
}

void startProgram(const QString &program, const QString &argument)
{
    const ProgramCommand command = resolveCommand(program, argument);
    const QString commandLine = argument.isEmpty() ? program : program + QLatin1Char(' ') + argument;
    const QFileInfo info(command.program);
    if (!info.exists())
        throw RunError(ErrFileNotFound);
    if (info.isDir() || !info.isExecutable())
        throw RunError(ErrPathFileAccess);
    if (capture().on) {
        capture().lines.append(commandLine);
        return;
    }
    if (!QProcess::startDetached(command.program, command.arguments))
        throw RunError(ErrPathFileAccess);
}

void ProgramStarts::capture(bool on)
{
    platform::capture().on = on;
}
bool ProgramStarts::capturing()
{
    return platform::capture().on;
}
const QStringList &ProgramStarts::commandLines()
{
    return platform::capture().lines;
}
void ProgramStarts::clear()
{
    platform::capture().lines.clear();
}

} // namespace platform
