#pragma once

#include <QByteArray>
#include <QString>

#include <cstddef>
#include <cstdint>

// What the harnesses share: a stop with a message when a property fails, a
// scratch folder mapped as drive c: (and d:) for the ones that touch files,
// and an offscreen application for the ones that need widgets.
namespace fuzz {

// Prints the broken property and aborts, so that libFuzzer keeps the input.
[[noreturn]] void fail(const char *what, const QString &detail = QString());
inline void require(bool holds, const char *what, const QString &detail = QString())
{
    if (!holds)
        fail(what, detail);
}

inline QByteArray bytes(const uint8_t *data, size_t size)
{
    return QByteArray(reinterpret_cast<const char *>(data), qsizetype(size));
}

// A folder of this process's own, empty at first, with drive c: mapped to
// <folder>/c and drive d: to <folder>/d. Made once.
QString scratchFolder();

// A QApplication on the offscreen platform. Made once.
void startApplication();

} // namespace fuzz
