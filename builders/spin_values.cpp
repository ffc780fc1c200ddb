/*
 * Steps a number held as text up or down within a range, where an empty string stands for no
 * value.
 */
#include "builders/spin_values.h"

QString BlankSpinUp(const BlankSpin &spin, const QString &value)
{
    if (value.isEmpty())
        return QString::number(spin.first);
    const int n = value.toInt();
    if (n >= spin.max)
        return QString::number(spin.max);
    // Stays within max only if max lies a whole number of steps from first.
    return QString::number(n + spin.step);
}

QString BlankSpinDown(const BlankSpin &spin, const QString &value)
{
    if (value.isEmpty())
        return QString();
    const int n = value.toInt();
    if (n <= spin.first)
        return QString();
    return QString::number(n - spin.step);
}
