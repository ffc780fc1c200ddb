#pragma once

// File and name checks and the path rule.

#include <QString>

bool FileExists(const QString &path);
bool HasInvalidNameChars(const QString &name);
QString JoinPath(const QString &directory, const QString &name);
// JoinPath(AppDir, name): a file beside the program.
QString ProgramFile(const QString &name);
