#pragma once

#include <QString>

#include <functional>

// Shared dialogs are shown by name ("FileDialog", "ChangeDialog", "FindForm").
// Each dialog registers how it is shown when the program starts; a command
// whose dialog is not there is disabled rather than doing nothing.
using DialogOpener = std::function<void()>;

void RegisterDialog(const QString &name, DialogOpener opener);
bool DialogAvailable(const QString &name);
// Shows the dialog; throws RunError 5 when no such dialog is registered.
void ShowDialog(const QString &name);
