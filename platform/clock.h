#pragma once

#include <QDateTime>
#include <QString>

// The system date and time. Tests set a fixed time.
namespace platform::clock {

QDateTime now();
void setFixed(const QDateTime &time);
void clearFixed();

// The system's short date and time formats ("dd/MM/yyyy", "HH:mm:ss").
QString shortDate(const QDate &date);
QString shortTime(const QTime &time);

} // namespace platform::clock
