#pragma once

#include <QString>
#include <QStringList>

namespace platform {

// Starts a program from a command line "program argument": the program is the
// text before the first blank, the argument everything after it. A program or
// argument written as a DOS path ("c:\web\index.htm") is mapped to its host
// path. The program is started directly, never through a shell, so every
// character of the argument reaches it as written. The started program is not
// tracked. Throws RunError: 53 for a missing program, 75 for a directory or a
// file that cannot be run, 68 for a path on an unmapped drive.
void startProgram(const QString &commandLine);
// The same with the program and its argument apart, so that either may hold
// blanks; an empty argument starts the program without one. The command line
// it stands for (and that tests capture) is program + " " + argument.
void startProgram(const QString &program, const QString &argument);

// What startProgram would run: the host program and its arguments.
struct ProgramCommand {
    QString program;
    QStringList arguments;
};
ProgramCommand resolveCommandLine(const QString &commandLine);
ProgramCommand resolveCommand(const QString &program, const QString &argument);

// The desktop's own browser for a page (a host path or a web address), found
// the way Debian's sensible-browser finds it: the first command of $BROWSER
// whose program exists ($BROWSER may list several, separated by ":"; "%s" in
// a command stands for the page and "%%" for "%", and without "%s" the page
// is the last argument), else xdg-open. The page is always one argument of
// its own, whatever it holds. An empty program when the desktop has none.
ProgramCommand desktopBrowserCommand(const QString &page);
// Starts the desktop's browser on a page (a DOS path is mapped to its host
// path); false when there is none. Throws RunError 68 for a page on an
// unmapped drive.
bool startDesktopBrowser(const QString &page);
// Where programs named without a folder are looked for: PATH unless set
// (tests set a folder of their own).
void setProgramSearchPath(const QStringList &folders);

// Tests capture command lines instead of starting programs.
class ProgramStarts {
public:
    static void capture(bool on);
    static bool capturing();
    static const QStringList &commandLines();
    // The same starts as program and arguments apart.
    static const QList<ProgramCommand> &commands();
    static void clear();
};

} // namespace platform
