// The drive map: a DOS path that maps at all maps inside its drive's folder,
// whatever "..", "." and letter case it holds, and maps back to a DOS path.

#include "fuzz/fuzz_support.h"
#include "platform/dos_path.h"
#include "platform/run_error.h"

#include <QDir>
#include <QFile>

namespace {

void prepare()
{
    static const bool done = [] {
        const QString root = fuzz::scratchFolder();
        // A few entries, so that names are matched without regard to case.
        QDir(root).mkpath(QStringLiteral("c/Web/Sub"));
        QDir(root).mkpath(QStringLiteral("d/site"));
        QFile f(root + QStringLiteral("/c/Web/Index.HTM"));
        f.open(QIODevice::WriteOnly);
        return true;
    }();
    (void)done;
}

bool inside(const QString &path, const QString &root)
{
    return path == root || root == QLatin1String("/") || path.startsWith(root + QLatin1Char('/'));
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    prepare();
    const platform::DriveMap &map = platform::DriveMap::instance();
    const QString dos = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    QString host;
    try {
        host = map.toHost(dos);
    } catch (const platform::RunError &) {
        return 0; // refused: no drive, an unmapped drive or a bad name
    }
    const std::optional<QString> root = map.hostRoot(dos.at(0));
    fuzz::require(root.has_value(), "a mapped path has a mapped drive");
    fuzz::require(inside(host, *root), "the host path lies in the drive's folder", dos + QStringLiteral(" -> ") + host);
    fuzz::require(inside(QDir::cleanPath(host), *root), "no \"..\" leads out of the drive's folder", host);
    const std::optional<QString> back = map.toDos(host);
    fuzz::require(back.has_value() && platform::isDrivePath(*back), "the host path maps back", host);
    return 0;
}
