#pragma once

#include <QString>

// tagsm.ini, one key at a time. Every value is text; anything missing reads
// as "". Callers pass program().iniFile.
QString GetIni(const QString &section, const QString &key, const QString &file);
void WriteIni(const QString &section, const QString &key, const QString &value, const QString &file);

// The same on the program's own settings file.
QString GetIni(const QString &section, const QString &key);
void WriteIni(const QString &section, const QString &key, const QString &value);
// The same for a value whose loss must not pass unnoticed (the start-up
// password): a RunError when the file could not be written.
void WriteIniOrFail(const QString &section, const QString &key, const QString &value);

// Reads Options/Limits into the shared options: the start window asks it
// before the main window loads the rest.
void LoadLimitsOption();

// The usual leading-number conversion: "12pt" is 12, "abc" and "" are 0.
int LeadingNumber(const QString &text);

// Settings sections and keys.
namespace ini {
inline const QString Options = QStringLiteral("Options");
inline const QString Paths = QStringLiteral("Paths");
inline const QString General = QStringLiteral("General");
inline const QString Tools = QStringLiteral("Tools");
inline const QString Macro = QStringLiteral("Macro");
inline const QString HeadFoot = QStringLiteral("HeadFoot");
inline const QString Mail = QStringLiteral("Mail");
inline const QString BodyTag = QStringLiteral("BodyTag");
// The main window's place and size between runs: Left, Top, Width, Height
// (pixels) and Maximized ("Yes" or "No").
inline const QString Window = QStringLiteral("Window");

inline const QString Backup = QStringLiteral("Backup");
inline const QString Autosave = QStringLiteral("Autosave");
inline const QString AutoTime = QStringLiteral("AutoTime");
inline const QString AutoBrowser = QStringLiteral("Autobrowser");
inline const QString Fontsize = QStringLiteral("Fontsize");
inline const QString Font = QStringLiteral("Font");
inline const QString ButtonBar = QStringLiteral("ButtonBar");
inline const QString ToolBar = QStringLiteral("ToolBar");
inline const QString StatusBar = QStringLiteral("StatusBar");
inline const QString Highlight = QStringLiteral("Highlight");
inline const QString LineNumbers = QStringLiteral("LineNumbers");
inline const QString Limits = QStringLiteral("Limits");
inline const QString Spelling = QStringLiteral("Spelling");
inline const QString Dictionary = QStringLiteral("Dictionary");
inline const QString Startup = QStringLiteral("Startup");
inline const QString PW = QStringLiteral("PW");
inline const QString Recovery = QStringLiteral("Recovery");
inline const QString Browser = QStringLiteral("Browser");
inline const QString LastDir = QStringLiteral("Last Dir");
inline const QString Version = QStringLiteral("Version");
inline const QString Address = QStringLiteral("Address");
} // namespace ini
