// Pages of 1 MB and 10 MB with the original limits lifted, colours, line
// numbers and matched tags on: opening and first paint, a typed key, Find
// Next, Replace All, saving, and the memory a page takes (opened, and once
// scrolled through). Each on a page of many short lines (long:0) and on one
// of a few very long lines (long:1).

#include "app/main_window.h"
#include "app/menus.h"
#include "bench/bench_support.h"
#include "core/program.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/find_form.h"
#include "documents/text_box.h"
#include "platform/file_system.h"
#include "platform/message_box.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <malloc.h>
#include <vector>

namespace {

const QString kPath = QStringLiteral("c:\\large.htm");

// Hand-written HTML of `megabytes` MB: a table of rows of about 110 bytes,
// one a line, or the same rows run together into ten lines.
QByteArray largePage(int megabytes, bool longLines)
{
    const qsizetype size = qsizetype(megabytes) * 1000 * 1000;
    QByteArray bytes = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 3.2//EN\">\r\n<HTML>\r\n<HEAD>\r\n"
                       "<TITLE>Caf\xc3\xa9 prices &amp; more</TITLE>\r\n<!-- Written by hand -->\r\n</HEAD>\r\n"
                       "<BODY BGCOLOR=\"#FFFFFF\">\r\n<TABLE BORDER=1 WIDTH=\"90%\">\r\n";
    bytes.reserve(size + 256);
    const qsizetype lineLength = size / 10;
    qsizetype lineStart = bytes.size();
    for (int row = 0; bytes.size() < size - 40; ++row) {
        bytes += "<TR><TD ALIGN=\"left\"><A HREF=\"item" + QByteArray::number(row) + ".htm\">Item " +
                 QByteArray::number(row) + "</A></TD><TD>&copy; caf&eacute;</TD></TR>";
        if (!longLines || bytes.size() - lineStart >= lineLength) {
            bytes += "\r\n";
            lineStart = bytes.size();
        }
    }
    bytes += "\r\n</TABLE>\r\n</BODY>\r\n</HTML>\r\n";
    return bytes;
}

void liftLimits()
{
    program().options.limits = Limits::Lifted;
    program().options.highlight = true;
    program().options.lineNumbers = true;
}

// Until the window has painted what it shows.
void paint(DocumentWindow *doc)
{
    doc->textBox()->viewport()->repaint();
    QCoreApplication::processEvents();
}

// A main window with the page written to c:\large.htm.
struct LargeFixture {
    explicit LargeFixture(const benchmark::State &state)
        : bytes(largePage(int(state.range(0)), state.range(1) != 0))
    {
        liftLimits();
        main.resize(1024, 768);
        main.show();
        main.activateWindow();
        platform::fs::writeAll(kPath, bytes);
    }
    // Opens the page as File > Open File does and paints it. Maximizing it
    // then lays every line out again, as any change of the window's width.
    DocumentWindow *open(bool maximized = false)
    {
        OpenDocumentFile(kPath);
        DocumentWindow *doc = CurrentDocument();
        if (doc) {
            if (maximized)
                doc->showMaximized();
            paint(doc);
        }
        return doc;
    }
    bool holdsThePage(const DocumentWindow *doc) const
    {
        return doc && doc->textBox()->savedLength() == bytes.size() && doc->isHighlighting();
    }
    BenchEnvironment env;
    QByteArray bytes;
    MainWindow main;
};

// The heap in use, the blocks of their own that large allocations take
// included.
size_t heapInUse()
{
    const struct mallinfo2 m = mallinfo2();
    return m.uordblks + m.hblkhd;
}

void closeAll()
{
    for (DocumentWindow *doc : DocumentWindows()) {
        doc->setChanged(false);
        doc->close();
    }
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void BM_LargeOpen(benchmark::State &state)
{
    LargeFixture f(state);
    for (auto _ : state) {
        DocumentWindow *doc = f.open();
        state.PauseTiming();
        if (!Expect(state, f.holdsThePage(doc), "the page did not open"))
            break;
        closeAll();
        state.ResumeTiming();
    }
}

// Keys typed into the middle of the page as key events, each timed from the
// press to the end of the paint it brings: the median and the worst. 200 of
// them, or 20 into a page of long lines, where each costs far more.
void BM_LargeType(benchmark::State &state)
{
    LargeFixture f(state);
    DocumentWindow *doc = f.open(true);
    if (!Expect(state, f.holdsThePage(doc), "the page did not open"))
        return;
    TextBox *text = doc->textBox();
    text->setFocus();
    text->setSelStart(text->length() / 2);
    text->centerCursor();
    paint(doc);
    const int keys = state.range(1) != 0 ? 20 : 200;
    std::vector<double> ms;
    for (auto _ : state) {
        const int before = text->length();
        ms = TimeKeys(doc, QStringLiteral("<b class=\"x\">caf&eacute;</b> "), keys);
        state.PauseTiming();
        if (!ExpectAdded(state, text, before, keys))
            break;
        state.ResumeTiming();
    }
    if (!ms.empty()) {
        state.counters["median_ms"] = ms[ms.size() / 2];
        state.counters["worst_ms"] = ms.back();
    }
    closeAll();
}

// Find Next (F3) for a word that is once near the start and once near the
// end of the page: each search goes from one to the other.
void BM_LargeFindNext(benchmark::State &state)
{
    LargeFixture f(state);
    const qsizetype at = f.bytes.size() - 200;
    f.bytes.insert(at, "needle ");
    f.bytes.insert(300, "needle ");
    platform::fs::writeAll(kPath, f.bytes);
    DocumentWindow *doc = f.open();
    if (!Expect(state, f.holdsThePage(doc), "the page did not open"))
        return;
    TextBox *text = doc->textBox();
    const int first = int(text->text().indexOf(QLatin1String("needle")));
    for (auto _ : state) {
        state.PauseTiming();
        text->setSelStart(first);
        text->setSelLength(6);
        state.ResumeTiming();
        RunMenuCommand(QStringLiteral("MnuEdit"), 8);
        state.PauseTiming();
        if (!Expect(state, text->selStart() > first + 1000 && text->selText() == QLatin1String("needle"),
                    "Find Next did not find the second one"))
            break;
        state.ResumeTiming();
    }
    closeAll();
}

// Replace All of "Item" (in every row, 100000 of them or more) by "Thing".
void BM_LargeReplaceAll(benchmark::State &state)
{
    LargeFixture f(state);
    DocumentWindow *doc = f.open();
    if (!Expect(state, f.holdsThePage(doc), "the page did not open"))
        return;
    TextBox *text = doc->textBox();
    const qsizetype hits = f.bytes.count("Item");
    const int before = text->length();
    const SearchOptions options{QStringLiteral("Item"), QStringLiteral("Thing"), false, true};
    for (auto _ : state) {
        ReplaceInDocuments(options, false, false);
        paint(doc);
        state.PauseTiming();
        const bool done = text->length() == before + hits;
        text->undoOrRedo();
        platform::DialogScript::clear();
        paint(doc);
        if (!Expect(state, done && hits >= 100000 && text->length() == before,
                    "not every one of the hits was replaced"))
            break;
        state.ResumeTiming();
    }
    state.counters["hits"] = double(hits);
    closeAll();
}

void BM_LargeSave(benchmark::State &state)
{
    LargeFixture f(state);
    DocumentWindow *doc = f.open();
    if (!Expect(state, f.holdsThePage(doc), "the page did not open"))
        return;
    TextBox *text = doc->textBox();
    text->setSelStart(text->length() / 2);
    for (auto _ : state) {
        state.PauseTiming();
        text->setSelText(QStringLiteral("x"));
        state.ResumeTiming();
        SaveCurrentDocument();
        state.PauseTiming();
        if (!Expect(state, !doc->isChanged() && platform::fs::length(kPath) == f.bytes.size() + 1,
                    "the page was not saved"))
            break;
        text->undoOrRedo();
        state.ResumeTiming();
    }
    closeAll();
}

// The heap an open, painted page takes above the editor with an empty
// page shown (its window and what the screen holds of it), as a multiple of
// the page's size; `scrolled`: once it has been read through from the top
// to the bottom a screen at a time.
void measureMemory(benchmark::State &state, bool scrolled)
{
    LargeFixture f(state);
    double ratio = 0;
    for (auto _ : state) {
        NewDocument();
        paint(CurrentDocument());
        malloc_trim(0);
        const size_t before = heapInUse();
        DocumentWindow *doc = f.open();
        QCoreApplication::processEvents();
        bool throughToTheEnd = true;
        if (doc && scrolled) {
            QScrollBar *bar = doc->textBox()->verticalScrollBar();
            for (int top = 0; top < bar->maximum(); top += bar->pageStep()) {
                bar->setValue(top);
                paint(doc);
            }
            bar->setValue(bar->maximum());
            paint(doc);
            throughToTheEnd = bar->value() == bar->maximum() && bar->maximum() > 1000;
            // Lines far out of sight give their colours back while the
            // program is idle.
            for (int i = 0; i < 200; ++i)
                QCoreApplication::processEvents();
        }
        malloc_trim(0);
        const size_t after = heapInUse();
        ratio = double(after) / double(f.bytes.size()) - double(before) / double(f.bytes.size());
        state.PauseTiming();
        if (!Expect(state, f.holdsThePage(doc), "the page did not open") ||
            !Expect(state, throughToTheEnd, "the page was not scrolled through"))
            break;
        closeAll();
        state.ResumeTiming();
    }
    state.counters["times_page"] = ratio;
}

void BM_LargeMemory(benchmark::State &state)
{
    measureMemory(state, false);
}

void BM_LargeMemoryScrolled(benchmark::State &state)
{
    measureMemory(state, true);
}

void sizes(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"MB", "long"});
    for (const int mb : {1, 10})
        for (const int longLines : {0, 1})
            b->Args({mb, longLines});
    b->Unit(benchmark::kMillisecond);
}

void tenMegabytes(benchmark::internal::Benchmark *b)
{
    b->ArgNames({"MB", "long"})->Args({10, 0})->Args({10, 1})->Unit(benchmark::kMillisecond);
}

BENCHMARK(BM_LargeOpen)->Apply(sizes)->Iterations(3);
BENCHMARK(BM_LargeType)->Apply(tenMegabytes)->Iterations(1);
BENCHMARK(BM_LargeFindNext)->Apply(tenMegabytes)->Iterations(5);
BENCHMARK(BM_LargeReplaceAll)->Apply(tenMegabytes)->Iterations(2);
BENCHMARK(BM_LargeSave)->Apply(tenMegabytes)->Iterations(3);
BENCHMARK(BM_LargeMemory)->Apply(sizes)->Iterations(1);
BENCHMARK(BM_LargeMemoryScrolled)->ArgNames({"MB", "long"})->Args({1, 0})->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

TAGSMITH_BENCH_MAIN()
