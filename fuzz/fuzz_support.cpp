/*
 * Gives the fuzz harnesses a way to stop on a broken property, and a scratch folder and an
 * application that are each built on first call and then shared by later ones.
 */
#include "fuzz/fuzz_support.h"

#include "platform/dos_path.h"

#include <QApplication>
#include <QDir>
#include <QTemporaryDir>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void fail(const char *what, const QString &detail)
{
    std::fprintf(stderr, "\nPROPERTY BROKEN: %s\n%s\n", what, detail.toUtf8().constData());
    std::abort();
}

QString scratchFolder()
{
    static QTemporaryDir *dir = [] {
        auto *d = new QTemporaryDir(QDir::tempPath() + QStringLiteral("/tagsmith-fuzz-XXXXXX"));
        QDir(d->path()).mkpath(QStringLiteral("c"));
        QDir(d->path()).mkpath(QStringLiteral("d"));
        platform::DriveMap &map = platform::DriveMap::instance();
        // The map fills itself from the environment on first use; clearing it leaves c: and d: as
        // the only drives.
        map.clear();
        map.setDrive(QLatin1Char('c'), d->path() + QStringLiteral("/c"));
        map.setDrive(QLatin1Char('d'), d->path() + QStringLiteral("/d"));
        return d;
    }();
    return dir->path();
}

void startApplication()
{
    static QApplication *app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        qputenv("QT_LOGGING_RULES", "qt.qpa.*=false");
        // QApplication keeps references to argc and argv, so they must live as long as it does.
        static int argc = 1;
        static char name[] = "fuzz";
        static char *argv[] = {name, nullptr};
        return new QApplication(argc, argv);
    }();
    (void)app;
}

} // namespace fuzz
