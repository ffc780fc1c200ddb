#pragma once

#include <QString>
#include <QStringList>

// The command line: `tagsmith [FILE...]`.
struct CommandLine {
    enum class Action { Run, Exit };
    Action action = Action::Run;
    int exitCode = 0;
    QString output; // what to print before ending
    bool toStandardError = false;
    QStringList files; // absolute host paths
    // Options of Qt's own (-platform, -display, -style...) that the
    // application object reads: the line is read again once it has.
    bool qtOptions = false;
};
// Reads the program's arguments (the first is the program itself). A file
// named "file://..." is its local path; relative paths are taken from the
// current folder.
CommandLine ReadCommandLine(const QStringList &arguments);
