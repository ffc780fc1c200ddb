#pragma once

#include <QString>

// A value a builder writes between double quotes, quotes included. A double
// quote inside it becomes &quot;, so the tag keeps its shape; everything else
// stays as typed (a user's own &amp; or <B> included).
QString QuotedValue(const QString &value);
