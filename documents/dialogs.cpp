/*
 * Keeps the functions that open dialogs by name and calls them on request.
 */
#include "documents/dialogs.h"

#include "platform/run_error.h"

#include <QHash>

namespace {
QHash<QString, DialogOpener> &openers()
{
    // Built on first use, so it exists before any registration.
    static QHash<QString, DialogOpener> map;
    return map;
}
} // namespace

// Registering a name again replaces its opener.
void RegisterDialog(const QString &name, DialogOpener opener) { openers().insert(name, std::move(opener)); }

bool DialogAvailable(const QString &name) { return openers().contains(name); }

void ShowDialog(const QString &name)
{
    const auto it = openers().constFind(name);
    if (it == openers().constEnd())
        throw platform::RunError(platform::ErrInvalidCall);
    (*it)();
}
