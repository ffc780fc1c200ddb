/*
 * Declares reading and replacing the clipboard's text.
 */
#pragma once

#include <QString>

namespace platform::clipboard {

QString text();
void setText(const QString &text);

} // namespace platform::clipboard
