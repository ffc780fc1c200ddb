#pragma once

#include <QString>

#include <exception>

namespace platform {

// The run-time errors of the program's world: a number and a text, as the
// classic BASIC run time reported them. Everything in platform/ that can fail
// throws one of these; command handlers catch it and call ReportError.
enum ErrorNumber {
    ErrInvalidCall = 5,
    ErrOutOfMemory = 7,
    ErrBadFileName = 52,
    ErrFileNotFound = 53,
    ErrBadFileMode = 54,
    ErrFileAlreadyOpen = 55,
    ErrDeviceIO = 57,
    ErrFileExists = 58,
    ErrDiskFull = 61,
    ErrInputPastEnd = 62,
    ErrTooManyFiles = 67,
    ErrDeviceUnavailable = 68,
    ErrPermissionDenied = 70,
    ErrDiskNotReady = 71,
    ErrRenameAcrossDisks = 74,
    ErrPathFileAccess = 75,
    ErrPathNotFound = 76,
};

class RunError : public std::exception {
public:
    explicit RunError(int number);
    RunError(int number, QString text);

    int number() const { return m_number; }
    const QString &text() const { return m_text; }
    const char *what() const noexcept override { return m_what.constData(); }

    // The standard text for a number ("File not found" for 53).
    static QString standardText(int number);

private:
    int m_number;
    QString m_text;
    QByteArray m_what;
};

} // namespace platform
