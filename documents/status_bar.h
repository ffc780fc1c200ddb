#pragma once

#include <QString>

// The message panel of the status bar; screen readers hear the new text.
void SetStatusMessage(const QString &text);
