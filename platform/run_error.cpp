/*
 * Builds the error object thrown by platform code: a number, its text and the ready-made what()
 * message.
 */
#include "platform/run_error.h"

namespace platform {

RunError::RunError(int number) : RunError(number, standardText(number)) {}

// The message is built once and kept as bytes, so the pointer what() returns stays valid as long
// as the error object does. It reads m_text, not the moved-from `text`, which relies on m_text
// being declared before m_what. Number 53 with its standard text gives "Error 53, File not found".
RunError::RunError(int number, QString text)
    : m_number(number), m_text(std::move(text)),
      m_what(QStringLiteral("Error %1, %2").arg(number).arg(m_text).toUtf8())
{
}

QString RunError::standardText(int number)
{
    switch (number) {
    case ErrInvalidCall: return QStringLiteral("Invalid procedure call");
    case ErrOutOfMemory: return QStringLiteral("Out of memory");
    case ErrBadFileName: return QStringLiteral("Bad file name or number");
    case ErrFileNotFound: return QStringLiteral("File not found");
    case ErrBadFileMode: return QStringLiteral("Bad file mode");
    case ErrFileAlreadyOpen: return QStringLiteral("File already open");
    case ErrDeviceIO: return QStringLiteral("Device I/O error");
    case ErrFileExists: return QStringLiteral("File already exists");
    case ErrDiskFull: return QStringLiteral("Disk full");
    case ErrInputPastEnd: return QStringLiteral("Input past end of file");
    case ErrTooManyFiles: return QStringLiteral("Too many files");
    case ErrDeviceUnavailable: return QStringLiteral("Device unavailable");
    case ErrPermissionDenied: return QStringLiteral("Permission denied");
    case ErrDiskNotReady: return QStringLiteral("Disk not ready");
    case ErrRenameAcrossDisks: return QStringLiteral("Can't rename with different drive");
    case ErrPathFileAccess: return QStringLiteral("Path/File access error");
    case ErrPathNotFound: return QStringLiteral("Path not found");
    // Numbers without a text of their own, 6 for example, still make a usable error.
    default: return QStringLiteral("Application-defined or object-defined error");
    }
}

} // namespace platform
