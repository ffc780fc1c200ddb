/*
 * Turns a caught error into one message to the user and then gives the main window back; standard
 * exceptions are first mapped to a run-time error, so both overloads end in the same report.
 */
#include "documents/error_report.h"

#include "core/messages.h"
#include "documents/main_window_lock.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/screen.h"

#include <new>

using platform::Buttons;
using platform::Icon;
using platform::RunError;

void ReportError(const RunError &error)
{
    // Done before either message, so a pointer the failed command had changed does not stay over
    // the box.
    platform::screen::restorePointer();
    // A list file or a page too large to read is the user's file, not a fault.
    if (const auto *big = dynamic_cast<const platform::fs::FileTooBig *>(&error)) {
        Refuse(QStringLiteral("The file (") + big->path() + QStringLiteral(") is to big for Tagsmith."));
        EnableMainWindow();
        return;
    }
    platform::messageBox(QStringLiteral("A critical-error has occured.\n\nError ") + QString::number(error.number()) +
                             QStringLiteral(", ") + error.text() + QStringLiteral("."),
                         Buttons::Ok, Icon::Stop, ErrorMessageTitle);
    // A dialog that is still up must disable the main window again afterwards, as FileDialog::ok
    // does.
    EnableMainWindow();
}

void ReportError(const std::exception &error)
{
    // Only the type counts: what() is dropped, and anything but bad_alloc is reported as an
    // invalid call.
    if (dynamic_cast<const std::bad_alloc *>(&error))
        ReportError(RunError(platform::ErrOutOfMemory));
    else
        ReportError(RunError(platform::ErrInvalidCall));
}
