/*
 * Quotes an attribute value, escaping inner quotes before adding the outer.
 */
#include "builders/attribute_value.h"

QString QuotedValue(const QString &value)
{
    QString out = value;
    out.replace(QLatin1Char('"'), QLatin1String("&quot;"));
    return QLatin1Char('"') + out + QLatin1Char('"');
}
