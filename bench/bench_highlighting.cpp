// The cost of the markup colours, the matching tag and the line numbers:
// each figure with them off (view:0) and on (view:1), on a 64000-character
// page of many lines and on one that is a single line.

#include "app/main_window.h"
#include "bench/bench_support.h"
#include "core/program.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/html_syntax.h"
#include "documents/text_box.h"
#include "platform/file_system.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QMdiArea>
#include <QPaintEvent>
#include <QTextCursor>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <malloc.h>
#include <vector>

namespace {

// A hand-written page: a head, a comment, a long table with attributes and
// references, 64000 bytes in lines of about 70.
QByteArray page(int size = 64000)
{
    QByteArray bytes = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\r\n<HTML>\r\n<HEAD>\r\n"
                       "<TITLE>Caf\xe9 prices &amp; more</TITLE>\r\n<!-- Written by hand,\r\n"
                       "     checked in three browsers -->\r\n</HEAD>\r\n<BODY BGCOLOR=\"#FFFFFF\">\r\n"
                       "<TABLE BORDER=1 WIDTH=\"90%\">\r\n";
    for (int row = 0; bytes.size() < size; ++row) {
        bytes += "<TR><TD ALIGN=\"left\"><A HREF=\"item" + QByteArray::number(row) + ".htm\">Item " +
                 QByteArray::number(row) + "</A></TD><TD>&copy; caf&eacute;</TD></TR>\r\n";
    }
    bytes.truncate(size);
    return bytes;
}

QByteArray oneLine(int size = 64000)
{
    QByteArray bytes;
    while (bytes.size() < size)
        bytes += "<TD CLASS=\"c\">caf&eacute;</TD>";
    bytes.truncate(size);
    return bytes;
}

// Pages to type into: room for the keys of every round (3 x 200).
constexpr int kRoomyPage = 63000;

void setView(bool on)
{
    program().options.highlight = on;
    program().options.lineNumbers = on;
}

// Until the window has painted what it shows.
void paint(DocumentWindow *doc)
{
    doc->textBox()->viewport()->repaint();
    QCoreApplication::processEvents();
}

void open(benchmark::State &state, const QByteArray &bytes)
{
    BenchEnvironment env;
    setView(state.range(0) != 0);
    MainWindow main;
    main.resize(1024, 768);
    main.show();
    platform::fs::writeAll(QStringLiteral("c:\\page.htm"), bytes);
    for (auto _ : state) {
        OpenDocumentFile(QStringLiteral("c:\\page.htm"));
        DocumentWindow *doc = CurrentDocument();
        paint(doc);
        state.PauseTiming();
        if (!Expect(state,
                    doc && doc->textBox()->savedLength() == bytes.size() &&
                        doc->isHighlighting() == (state.range(0) != 0),
                    "the page did not open as asked"))
            break;
        doc->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}

void BM_OpenPage(benchmark::State &state)
{
    open(state, page());
}
BENCHMARK(BM_OpenPage)->ArgName("view")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

void BM_OpenOneLinePage(benchmark::State &state)
{
    open(state, oneLine());
}
BENCHMARK(BM_OpenOneLinePage)->ArgName("view")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// 200 keys typed into the middle of the page as key events, each timed from
// the press to the end of the paint it brings. The figures are the median
// and the worst of the 200. Each round adds `added` characters: 200 where
// the page has room, none where it is full.
// The page open in a maximized document window of the main window, shown,
// with the caret in the middle of the page and in sight, all painted.
DocumentWindow *openToType(MainWindow &main, const QByteArray &bytes)
{
    main.resize(1024, 768);
    main.show();
    main.activateWindow();
    platform::fs::writeAll(QStringLiteral("c:\\page.htm"), bytes);
    OpenDocumentFile(QStringLiteral("c:\\page.htm"));
    DocumentWindow *doc = CurrentDocument();
    doc->showMaximized();
    TextBox *text = doc->textBox();
    text->setFocus();
    text->setSelStart(text->length() / 2);
    text->centerCursor();
    paint(doc);
    return doc;
}

void type(benchmark::State &state, const QByteArray &bytes, int added)
{
    BenchEnvironment env;
    setView(state.range(0) != 0);
    MainWindow main;
    DocumentWindow *doc = openToType(main, bytes);
    TextBox *text = doc->textBox();
    const QString typed = QStringLiteral("<b class=\"x\">caf&eacute;</b> ");
    std::vector<double> ms;
    for (auto _ : state) {
        const int before = text->length();
        ms = TimeKeys(doc, typed, 200);
        state.PauseTiming();
        if (!ExpectAdded(state, text, before, added))
            break;
        // Back to where the round started, for the next one.
        text->setSelStart(text->length() / 2 - added);
        text->setSelLength(0);
        state.ResumeTiming();
    }
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
    doc->setChanged(false);
}

void BM_TypeIntoPage(benchmark::State &state)
{
    type(state, page(kRoomyPage), 200);
}
BENCHMARK(BM_TypeIntoPage)->ArgName("view")->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

void BM_TypeIntoOneLinePage(benchmark::State &state)
{
    type(state, oneLine(kRoomyPage), 200);
}
BENCHMARK(BM_TypeIntoOneLinePage)->ArgName("view")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// At the limit: a 64000-byte page refuses every key (a beep, no repaint of
// new text). What a key costs where nothing can be typed.
void BM_TypeIntoFullPageRefused(benchmark::State &state)
{
    type(state, page(), 0);
}
BENCHMARK(BM_TypeIntoFullPageRefused)->ArgName("view")->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// 200 keys typed at the start of lines of the page as key events, each
// timed from the press to the end of the repaint it brings by itself (not a
// repaint of the whole text area forced after it): what a key costs as the
// user sees it. Besides the median and the worst key, the rows of text the
// text area repainted for a key (about one: its own line).
void BM_TypeAndRepaintWhatChanged(benchmark::State &state)
{
    struct Painted : QObject {
        int paints = 0;
        qint64 pixelRows = 0;
        bool eventFilter(QObject *, QEvent *event) override
        {
            if (event->type() == QEvent::Paint) {
                ++paints;
                pixelRows += static_cast<QPaintEvent *>(event)->region().boundingRect().height();
            }
            return false;
        }
    };
    BenchEnvironment env;
    setView(state.range(0) != 0);
    MainWindow main;
    DocumentWindow *doc = openToType(main, page(kRoomyPage));
    TextBox *text = doc->textBox();
    Painted painted;
    text->viewport()->installEventFilter(&painted);
    const QString typed = QStringLiteral("<b class=\"x\">caf&eacute;</b> ");
    std::vector<double> ms;
    for (auto _ : state) {
        const int before = text->length();
        painted.paints = 0;
        painted.pixelRows = 0;
        // Each key at the start of the next line: its colours move.
        ms = TimeKeys(doc, typed, 200, KeyPaint::AsAsked, [text](int i) {
            if (i % 10 == 0) {
                QTextCursor c = text->textCursor();
                c.movePosition(QTextCursor::NextBlock);
                text->setTextCursor(c);
                QCoreApplication::processEvents();
            }
        });
        state.PauseTiming();
        if (!ExpectAdded(state, text, before, 200) ||
            !Expect(state, painted.paints >= 200, "the keys brought no repaint"))
            break;
        text->setSelStart(text->length() / 2 - 200);
        text->centerCursor();
        paint(doc);
        state.ResumeTiming();
    }
    state.counters["median_ms"] = ms[ms.size() / 2];
    state.counters["worst_ms"] = ms.back();
    state.counters["rows_per_key"] = double(painted.pixelRows) / 200 / std::max(1, text->fontMetrics().lineSpacing());
    text->viewport()->removeEventFilter(&painted);
    doc->setChanged(false);
}
BENCHMARK(BM_TypeAndRepaintWhatChanged)->ArgName("view")->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// The heap ten open pages take, each shown and painted once: the figure is
// per page.
void BM_MemoryPerPage(benchmark::State &state)
{
    BenchEnvironment env;
    setView(state.range(0) != 0);
    MainWindow main;
    main.resize(1024, 768);
    main.show();
    const QByteArray bytes = page();
    for (int i = 0; i < 10; ++i)
        platform::fs::writeAll(QStringLiteral("c:\\page%1.htm").arg(i), bytes);
    double perPage = 0;
    for (auto _ : state) {
        malloc_trim(0);
        const size_t before = mallinfo2().uordblks;
        for (int i = 0; i < 10; ++i) {
            OpenDocumentFile(QStringLiteral("c:\\page%1.htm").arg(i));
            paint(CurrentDocument());
        }
        const size_t after = mallinfo2().uordblks;
        perPage = double(after - before) / 10 / (1024 * 1024);
        state.PauseTiming();
        if (!Expect(state, DocumentWindows().size() == 10, "the pages did not open"))
            break;
        for (DocumentWindow *doc : DocumentWindows())
            doc->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
    state.counters["MB_per_page"] = perPage;
}
BENCHMARK(BM_MemoryPerPage)->ArgName("view")->Arg(0)->Arg(1)->Iterations(3)->Unit(benchmark::kMillisecond);

// The scan that gives the lines out of sight their states alone, as Find
// Next or Go To far down a page runs it: a page of 1 MB in lines of about
// 70 (long:0) or as one line (long:1), read one unit, 16 or 32 at a time
// (lanes). The page ends in a value left open, the state every width must
// end in.
void BM_ScanLineStates(benchmark::State &state)
{
    const bool longLine = state.range(0) != 0;
    const html::Lanes lanes = state.range(1) == 32   ? html::Lanes::ThirtyTwo
                              : state.range(1) == 16 ? html::Lanes::Sixteen
                                                     : html::Lanes::One;
    if (!html::hasLanes(lanes))
        state.SetLabel("one at a time: the processor has not these lanes");
    const QString text =
        QString::fromLatin1((longLine ? oneLine(1000000) : page(1000000)) + "\r\n<A HREF=\"item.htm\" TITLE=\"open");
    const QStringList lines = text.split(QStringLiteral("\r\n"));
    QList<html::Span> spans;
    html::LineState expected = html::TextState;
    for (const QString &line : lines)
        expected = html::scanLine(line, expected, spans);
    html::LineState last = html::TextState;
    for (auto _ : state) {
        html::LineState s = html::TextState;
        for (const QString &line : lines)
            s = html::scanLine(line, s, lanes);
        benchmark::DoNotOptimize(s);
        last = s;
    }
    if (!Expect(state, last == expected && last != html::TextState, "the scan did not end in the page's last state"))
        return;
    state.SetBytesProcessed(state.iterations() * text.size() * qsizetype(sizeof(char16_t)));
    state.counters["units"] = double(text.size());
}
BENCHMARK(BM_ScanLineStates)
    ->ArgNames({"long", "lanes"})
    ->ArgsProduct({{0, 1}, {1, 16, 32}})
    ->Unit(benchmark::kMicrosecond);

} // namespace

TAGSMITH_BENCH_MAIN()
