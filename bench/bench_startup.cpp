// Whole-process figures for bench/startup.sh: when the first window is on
// the screen (as an absolute time, so the script can measure from before the
// process started), how long the main window's load takes, and the resident
// memory after start-up and with ten 64000-byte pages open.
//
//   bench_startup tagsmith | minimal | pages N
//
// "pages N" opens N hand-written 63000-byte pages (markup on every line),
// each shown and painted with the view options as they start (colours,
// matched tags and line numbers on), and prints the resident memory before
// and after.

#include "app/main_window.h"
#include "app/start_form.h"
#include "bench/bench_support.h"
#include "core/program.h"
#include "documents/document_services.h"
#include "platform/file_system.h"
#include "platform/program_directory.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QPlainTextEdit>
#include <QVBoxLayout>
#include <QWindow>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

long long nowNs()
{
    timespec ts;
    clock_gettime(CLOCK_REALTIME, &ts);
    return ts.tv_sec * 1000000000LL + ts.tv_nsec;
}

long residentKb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray &line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLong();
    }
    return -1;
}

void waitUntilExposed(QWidget *w)
{
    while (!w->windowHandle() || !w->windowHandle()->isExposed())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
    QCoreApplication::processEvents();
}

} // namespace

int main(int argc, char **argv)
{
    const QByteArray mode = argc > 1 ? QByteArray(argv[1]) : QByteArray("tagsmith");
    QApplication app(argc, argv);
    if (mode == "minimal") {
        QWidget window;
        auto *layout = new QVBoxLayout(&window);
        layout->addWidget(new QPlainTextEdit(&window));
        window.resize(1000, 720); // the size the main window opens at
        window.show();
        waitUntilExposed(&window);
        std::printf("shown_ns=%lld rss_kb=%ld\n", nowNs(), residentKb());
        return 0;
    }

    if (mode == "pages") {
        const int count = argc > 2 ? std::max(1, std::atoi(argv[2])) : 10;
        BenchEnvironment env;
        QApplication::setQuitOnLastWindowClosed(false);
        MainWindow main;
        main.show();
        waitUntilExposed(&main);
        QByteArray page = "<HTML>\r\n<HEAD><TITLE>Prices &amp; more</TITLE></HEAD>\r\n<BODY>\r\n<TABLE BORDER=1>\r\n";
        for (int row = 0; page.size() < 62900; ++row)
            page += "<TR><TD ALIGN=\"left\"><A HREF=\"item" + QByteArray::number(row) + ".htm\">Item " +
                    QByteArray::number(row) + "</A></TD><TD>&copy; caf&eacute;</TD></TR>\r\n";
        page += "</TABLE>\r\n</BODY>\r\n</HTML>\r\n";
        for (int i = 0; i < count; ++i)
            platform::fs::writeAll(QStringLiteral("c:\\page%1.htm").arg(i), page);
        QCoreApplication::processEvents();
        const long beforeKb = residentKb();
        for (int i = 0; i < count; ++i) {
            OpenDocumentFile(QStringLiteral("c:\\page%1.htm").arg(i));
            QCoreApplication::processEvents();
        }
        const long afterKb = residentKb();
        std::printf("pages=%d before_kb=%ld after_kb=%ld per_page_kb=%ld\n", count, beforeKb, afterKb,
                    (afterKb - beforeKb) / count);
        platform::releaseInstanceLocks();
        return 0;
    }

    BenchEnvironment env;
    QApplication::setQuitOnLastWindowClosed(false);
    auto *start = new StartForm;
    start->load();
    start->show();
    waitUntilExposed(start);
    const long long shown = nowNs();
    const long shownKb = residentKb();

    QElapsedTimer load;
    load.start();
    start->timerFired();
    const double loadMs = load.nsecsElapsed() / 1e6;
    QCoreApplication::processEvents();
    const long startedKb = residentKb();

    QByteArray page(64000, 'x');
    for (int i = 0; i < 64000; i += 80)
        page[i] = '\n';
    for (int i = 0; i < 10; ++i) {
        const QString path = QStringLiteral("c:\\page%1.htm").arg(i);
        platform::fs::writeAll(path, page);
        OpenDocumentFile(path);
    }
    QCoreApplication::processEvents();
    const long tenKb = residentKb();
    std::printf("shown_ns=%lld load_ms=%.2f shown_kb=%ld rss_kb=%ld rss10_kb=%ld\n", shown, loadMs, shownKb, startedKb,
                tenKb);
    platform::releaseInstanceLocks();
    return 0;
}
