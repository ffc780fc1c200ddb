#pragma once

// File and name checks and the path rule.

#include <QString>

bool FileExists(const QString &path);
bool HasInvalidNameChars(const QString &name);

// A file or directory name as this host takes it once the original limits are
// lifted: up to 255 bytes, spaces, several dots and letter case kept. Only
// what a DOS path or the host cannot hold is unusable (\ / : * ? " < > |,
// NUL, an empty name, "." and "..").
enum class LongName { Fits, TooLong, Unusable };
LongName CheckLongName(const QString &name);
// With the limits lifted, `renamed` for a file now named `name` is the same
// name in other letters ("a.htm" to "A.htm"): a new name on this host, where
// the original limits had one name in lower case.
bool NewLetters(const QString &name, const QString &renamed);
QString JoinPath(const QString &directory, const QString &name);
// JoinPath(AppDir, name): a file beside the program.
QString ProgramFile(const QString &name);
