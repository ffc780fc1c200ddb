/*
 * Turns a command line, or a program and its argument, into a host program with an argument list
 * and starts it detached, without a shell. The startProgram overloads map drive paths first and
 * test the target file; the browser functions instead look for the first runnable command of
 * $BROWSER and then for xdg-open. Both routes end in start(), which either records the command or
 * launches it, so capturing skips the launch but not the checks before it. The capture record and
 * the search folders are function-local statics shared by the whole process, and nothing here
 * locks them.
 */
#include "platform/program_start.h"

#include "platform/dos_path.h"
#include "platform/run_error.h"

#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>

namespace platform {

namespace {
struct Capture {
    bool on = false;
    QStringList lines;
    QList<ProgramCommand> commands;
};
Capture &capture()
{
    static Capture c;
    return c;
}

// An empty list makes QStandardPaths::findExecutable search PATH, so this needs no filling before
// the first browser start.
QStringList &searchPath()
{
    static QStringList folders;
    return folders;
}

// A program named in a command: a path is taken as it is, a bare name is
// looked for on the search path. Empty unless it is a file that may be run.
QString findProgram(const QString &name)
{
    if (name.isEmpty())
        return QString();
    if (name.contains(QLatin1Char('/'))) {
        const QFileInfo info(name);
        return info.isFile() && info.isExecutable() ? info.absoluteFilePath() : QString();
    }
    return QStandardPaths::findExecutable(name, searchPath());
}

// One command of $BROWSER with the page put in: words apart at blanks (no
// shell reads it), "%s" replaced by the page, "%%" by "%".
ProgramCommand browserCommand(const QString &command, const QString &page)
{
    ProgramCommand result;
    const QStringList words = command.simplified().split(QLatin1Char(' '), Qt::SkipEmptyParts);
    if (words.isEmpty())
        return result;
    // Stays false when no word held "%s". "%%s" does not count: its first two characters give "%"
    // and the "s" follows as plain text.
    bool pagePlaced = false;
    QStringList arguments;
    for (const QString &word : words.mid(1)) {
        QString out;
        // With the page "/a b.htm", "firefox --url=%s" gives the single argument "--url=/a b.htm":
        // words are split before the page goes in, so its blanks cannot split it.
        for (qsizetype i = 0; i < word.size(); ++i) {
            if (word[i] == QLatin1Char('%') && i + 1 < word.size() && word[i + 1] == QLatin1Char('s')) {
                out += page;
                pagePlaced = true;
                ++i;
            } else if (word[i] == QLatin1Char('%') && i + 1 < word.size() && word[i + 1] == QLatin1Char('%')) {
                out += QLatin1Char('%');
                ++i;
            } else {
                out += word[i];
            }
        }
        arguments.append(out);
    }
    if (!pagePlaced)
        arguments.append(page);
    // A program that is not found leaves both fields empty, which desktopBrowserCommand takes as a
    // sign to try the next command.
    result.program = findProgram(words.first());
    if (!result.program.isEmpty())
        result.arguments = arguments;
    return result;
}

void start(const ProgramCommand &command, const QString &commandLine)
{
    // Both lists grow together, so the same index in each means the same start.
    if (capture().on) {
        capture().lines.append(commandLine);
        capture().commands.append(command);
        return;
    }
    if (!QProcess::startDetached(command.program, command.arguments))
        throw RunError(ErrPathFileAccess);
}
} // namespace

ProgramCommand resolveCommandLine(const QString &commandLine)
{
    const QString line = commandLine.trimmed();
    // Only the first blank splits: "c:\ed.exe a b.txt" gives "c:\ed.exe" and "a b.txt". A program
    // path with blanks needs the startProgram that takes two strings.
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
    // Keeps the names as the caller wrote them; only `command` holds the mapped host paths.
    const QString commandLine = argument.isEmpty() ? program : program + QLatin1Char(' ') + argument;
    const QFileInfo info(command.program);
    if (!info.exists())
        throw RunError(ErrFileNotFound);
    // Folders usually carry the execute bit, so isExecutable() alone would let them through.
    if (info.isDir() || !info.isExecutable())
        throw RunError(ErrPathFileAccess);
    start(command, commandLine);
}

ProgramCommand desktopBrowserCommand(const QString &page)
{
    // The list is split at ":" only: a command is a program and its words,
    // never a shell line.
    const QStringList commands = qEnvironmentVariable("BROWSER").split(QLatin1Char(':'), Qt::SkipEmptyParts);
    for (const QString &command : commands) {
        ProgramCommand found = browserCommand(command, page);
        if (!found.program.isEmpty())
            return found;
    }
    return browserCommand(QStringLiteral("xdg-open"), page);
}

bool startDesktopBrowser(const QString &page)
{
    const QString hostPage = isDrivePath(page) ? DriveMap::instance().toHost(page) : page;
    const ProgramCommand command = desktopBrowserCommand(hostPage);
    if (command.program.isEmpty())
        return false;
    start(command, command.program + QLatin1Char(' ') + command.arguments.join(QLatin1Char(' ')));
    return true;
}

void setProgramSearchPath(const QStringList &folders)
{
    searchPath() = folders;
}

void ProgramStarts::capture(bool on)
{
    // Switching on or off keeps what was recorded; only clear() empties it. The qualifier is
    // needed because the member capture(bool) hides the free function.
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
const QList<ProgramCommand> &ProgramStarts::commands()
{
    return platform::capture().commands;
}
void ProgramStarts::clear()
{
    platform::capture().lines.clear();
    platform::capture().commands.clear();
}

} // namespace platform
