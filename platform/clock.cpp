/*
 * Gives the current time, or a fixed one kept for the whole process until cleared, and formats
 * dates and times by the system locale.
 */
#include "platform/clock.h"

#include <QLocale>

#include <optional>

namespace platform::clock {

namespace {
std::optional<QDateTime> &fixed()
{
    static std::optional<QDateTime> value;
    return value;
}
} // namespace

QDateTime now() { return fixed() ? *fixed() : QDateTime::currentDateTime(); }
void setFixed(const QDateTime &time) { fixed() = time; }
void clearFixed() { fixed().reset(); }

QString shortDate(const QDate &date) { return QLocale::system().toString(date, QLocale::ShortFormat); }

QString shortTime(const QTime &time)
{
    // A long format with an "s" in it selects 24-hour time with seconds, such as 15:04:05;
    // otherwise the locale's short format is used.
    return QLocale::system().toString(time, QLocale::system().timeFormat(QLocale::LongFormat).contains(QLatin1Char('s'))
                                                ? QStringLiteral("HH:mm:ss")
                                                : QLocale::system().timeFormat(QLocale::ShortFormat));
}

} // namespace platform::clock
