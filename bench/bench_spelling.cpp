// What the spelling's marks cost a key on a 64000-character page, and what
// they add to opening one: the same work with spelling off and on, in one
// run, and the difference.

#include "app/main_window.h"
#include "bench/bench_support.h"
#include "core/program.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/spelling.h"
#include "documents/spelling_marks.h"
#include "documents/text_box.h"
#include "platform/file_system.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QKeyEvent>
#include <QTextBlock>

#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

namespace {

// A hand-written page of prose in paragraphs and a table, a misspelt word
// every few lines, in lines of about 70.
QByteArray page(int size)
{
    QByteArray bytes = "<HTML>\r\n<HEAD>\r\n<TITLE>Our village and its people</TITLE>\r\n</HEAD>\r\n<BODY>\r\n";
    for (int row = 0; bytes.size() < size; ++row) {
        bytes += row % 5 == 0 ? "<P>The <A HREF=\"walk.htm\">morning walk</A> leads past the old mill and "
                                "teh river,\r\n"
                              : "where the <B>children</B> play and the <IMG SRC=\"boat.gif\" ALT=\"a small "
                                "boat\"> waits.\r\n";
    }
    bytes.truncate(size);
    return bytes;
}

constexpr int kRoomyPage = 63000;

void paint(DocumentWindow *doc)
{
    doc->textBox()->viewport()->repaint();
    QCoreApplication::processEvents();
}

// The misspelt words marked in the lines in sight.
int marked(DocumentWindow *doc)
{
    TextBox *text = doc->textBox();
    int words = 0;
    QTextBlock b = text->cursorForPosition(QPoint(0, 0)).block();
    for (int i = 0; b.isValid() && i < 40; b = b.next(), ++i)
        words += int(doc->spelling()->wordsOf(b).size());
    return words;
}

void useSpelling(DocumentWindow *doc, bool on)
{
    program().options.spelling = {on, QStringLiteral("en_US")};
    doc->setSpelling(on);
}

// The median of the figures.
double median(std::vector<double> ms)
{
    std::sort(ms.begin(), ms.end());
    return ms.empty() ? 0 : ms[ms.size() / 2];
}

// Keys typed into the middle of the page: milliseconds of each.
void typeKeys(DocumentWindow *doc, std::vector<double> &ms)
{
    const std::vector<double> round = TimeKeys(doc, QStringLiteral("and the qiet river "), 200);
    ms.insert(ms.end(), round.begin(), round.end());
}

void BM_KeyWithSpelling(benchmark::State &state)
{
    BenchEnvironment env;
    MainWindow main;
    main.resize(1024, 768);
    main.show();
    main.activateWindow();
    platform::fs::writeAll(QStringLiteral("c:\\page.htm"), page(kRoomyPage));
    OpenDocumentFile(QStringLiteral("c:\\page.htm"));
    DocumentWindow *doc = CurrentDocument();
    doc->showMaximized();
    TextBox *text = doc->textBox();
    text->setFocus();
    // Every round types with spelling off, then on: the medians of all
    // the keys of each.
    std::vector<double> off;
    std::vector<double> on;
    for (auto _ : state) {
        const int before = text->length();
        text->setSelStart(text->length() / 2);
        text->centerCursor();
        useSpelling(doc, false);
        paint(doc);
        typeKeys(doc, off);
        const bool noMarks = marked(doc) == 0;
        useSpelling(doc, true);
        paint(doc);
        typeKeys(doc, on);
        state.PauseTiming();
        // The keys typed "qiet" into the lines in sight, besides the page's
        // own "teh".
        if (!Expect(state, noMarks && marked(doc) > 0, "the marks did not follow the option") ||
            !ExpectAdded(state, text, before, 400))
            break;
        text->setSelStart(text->length() / 2 - 200);
        text->setSelLength(400);
        text->setSelText(QString());
        state.ResumeTiming();
    }
    state.counters["off_ms"] = median(off);
    state.counters["on_ms"] = median(on);
    state.counters["added_ms"] = median(on) - median(off);
    doc->setChanged(false);
}
BENCHMARK(BM_KeyWithSpelling)->Iterations(3)->Unit(benchmark::kMillisecond);

// Opening the page and painting it, with spelling off and on (the
// dictionary already open, as it is from start-up): the medians of the
// rounds.
void BM_OpenWithSpelling(benchmark::State &state)
{
    BenchEnvironment env;
    MainWindow main;
    main.resize(1024, 768);
    main.show();
    platform::fs::writeAll(QStringLiteral("c:\\page.htm"), page(64000));
    program().options.spelling = {true, QStringLiteral("en_US")};
    ProgramSpellChecker();
    std::vector<double> times[2];
    for (auto _ : state) {
        for (int on = 0; on < 2; ++on) {
            program().options.spelling.on = on != 0;
            QElapsedTimer clock;
            clock.start();
            OpenDocumentFile(QStringLiteral("c:\\page.htm"));
            DocumentWindow *doc = CurrentDocument();
            paint(doc);
            times[on].push_back(double(clock.nsecsElapsed()) / 1e6);
            state.PauseTiming();
            const bool shown = doc && doc->spelling()->isShown() == (on != 0);
            if (doc)
                doc->close();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            if (!Expect(state, shown, "the page did not open as asked"))
                return;
            state.ResumeTiming();
        }
    }
    state.counters["off_ms"] = median(times[0]);
    state.counters["on_ms"] = median(times[1]);
    state.counters["added_ms"] = median(times[1]) - median(times[0]);
}
BENCHMARK(BM_OpenWithSpelling)->Iterations(9)->Unit(benchmark::kMillisecond);

} // namespace

TAGSMITH_BENCH_MAIN()
