/*
 * Reads and writes settings as text through the platform's profile functions. The shorter
 * overloads use program().iniFile, so that path must be set before they or LoadLimitsOption run.
 * WriteIni ignores a failed write, where WriteIniOrFail throws.
 */
#include "core/settings.h"

#include "core/program.h"
#include "platform/profile.h"
#include "platform/run_error.h"

QString GetIni(const QString &section, const QString &key, const QString &file)
{
    QString buffer(255, QChar(0));
    const int n = platform::GetPrivateProfileString(section, key, QString(), buffer, 255, file);
    // The buffer starts as 255 zero characters; only the first n are the value.
    return buffer.left(n);
}

void WriteIni(const QString &section, const QString &key, const QString &value, const QString &file)
{
    platform::WritePrivateProfileString(section, key, value, file);
}

QString GetIni(const QString &section, const QString &key)
{
    return GetIni(section, key, program().iniFile);
}

void WriteIni(const QString &section, const QString &key, const QString &value)
{
    WriteIni(section, key, value, program().iniFile);
}

void WriteIniOrFail(const QString &section, const QString &key, const QString &value)
{
    if (!platform::WritePrivateProfileString(section, key, value, program().iniFile))
        throw platform::RunError(platform::ErrPathFileAccess);
}

int LeadingNumber(const QString &text)
{
    const QString t = text.trimmed();
    qsizetype i = 0;
    if (i < t.size() && (t.at(i) == QLatin1Char('-') || t.at(i) == QLatin1Char('+')))
        ++i;
    const qsizetype digits = i;
    // Stopping at nine digits keeps toInt within range: "12345678901" gives 123456789. The sign is
    // not counted.
    while (i < t.size() && t.at(i).isDigit() && i - digits < 9)
        ++i;
    if (i == digits)
        return 0;
    return t.left(i).toInt();
}

void LoadLimitsOption()
{
    program().options.limits = LimitsFromWord(GetIni(ini::Options, ini::Limits));
}
