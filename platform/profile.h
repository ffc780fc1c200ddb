#pragma once

#include <QString>

// Profile strings on a Windows-style initialisation file named by its DOS path:
// "[Section]" lines and "key=value" lines. Sections and keys match without
// regard to case, the first of duplicate keys wins, blanks around keys and
// values are ignored, and anything missing reads as the default.
namespace platform {

// Copies at most size - 1 characters of the value into `out` and returns how
// many were copied. A missing or unreadable file reads as missing.
int GetPrivateProfileString(const QString &section, const QString &key, const QString &defaultValue,
                            QString &out, int size, const QString &fileName);

// Sets key=value in the section, creating the file, the section or the key as
// needed and keeping every other line of the file as it was. Lines are ended
// by CR LF. Returns false when the file cannot be written.
bool WritePrivateProfileString(const QString &section, const QString &key, const QString &value,
                               const QString &fileName);

} // namespace platform
