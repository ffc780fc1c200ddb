// Replace All, the tag stripper, Find across documents and the print layout on
// 64000-character pages, through the program's own routines.

#include "app/main_window.h"
#include "app/printing.h"
#include "app/tag_stripper.h"
#include "bench/bench_support.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/find_form.h"
#include "documents/text_box.h"
#include "platform/message_box.h"
#include "platform/printer.h"

#include <QApplication>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

// A page of 64000 characters in lines of about 60, in which the letter a
// occurs exactly 5000 times and every line holds a few tags.
QString page()
{
    QString text;
    text.reserve(64000);
    // Counts each letter a the page receives, so that the loops below stop at exactly 5000, the
    // number BM_ReplaceAll5000 checks against.
    int as = 0;
    int line = 0;
    while (text.size() < 64000 - 80) {
        QString l = QStringLiteral("<P><B>Line %1</B> of the page, with <I>tags</I> in it.</P>").arg(line++);
        // The template's own a's, in "page" and "tags", go first, otherwise they would come on top
        // of the counted ones.
        l.remove(QLatin1Char('a'));
        for (int i = 0; i < 5 && as < 5000; ++i, ++as)
            l += QLatin1Char('a');
        text += l + QStringLiteral("\r\n");
    }
    // Makes up any a's the lines did not take. With the present template none are left over, but a
    // longer one would give fewer lines and need this.
    while (as < 5000) {
        text += QLatin1Char('a');
        ++as;
    }
    // Fills up with a letter that no check counts, 50 of them here. They follow the last line
    // break and so form a last line without tags.
    while (text.size() < 64000)
        text += QLatin1Char('x');
    text.truncate(64000);
    return text;
}

DocumentWindow *openPage(const QString &title, const QString &text)
{
    DocumentWindow *doc = CreateDocumentWindow();
    doc->setDocument(title, QByteArray());
    doc->textBox()->setText(text);
    return doc;
}

// Puts the page back between runs, outside the timing (with the repaint the
// reset causes).
void resetPage(benchmark::State &state, DocumentWindow *doc, const QString &text)
{
    state.PauseTiming();
    doc->textBox()->setText(text);
    platform::DialogScript::clear();
    // The repaint is handled while the clock stands still. Left in the queue, it could be charged
    // to the next round.
    QCoreApplication::processEvents();
    state.ResumeTiming();
}

void BM_ReplaceAll5000(benchmark::State &state)
{
    BenchEnvironment env;
    MainWindow main;
    main.show();
    const QString text = page();
    DocumentWindow *doc = openPage(QStringLiteral("c:\\page.htm"), text);
    const SearchOptions options{QStringLiteral("a"), QStringLiteral("e"), false, true};
    for (auto _ : state) {
        ReplaceInDocuments(options, false, false);
        state.PauseTiming();
        // The page has e's of its own, so the check expects their old number plus 5000, not 5000
        // alone.
        const QString now = doc->textBox()->text();
        if (!Expect(state,
                    !now.contains(QLatin1Char('a')) &&
                        now.count(QLatin1Char('e')) == text.count(QLatin1Char('e')) + 5000,
                    "not every one of the 5000 hits was replaced"))
            break;
        // The clock must run again before resetPage, which pauses it itself and expects to find it
        // running.
        state.ResumeTiming();
        resetPage(state, doc, text);
    }
    doc->setChanged(false);
}
BENCHMARK(BM_ReplaceAll5000)->Unit(benchmark::kMillisecond);

void BM_StripEveryTag(benchmark::State &state)
{
    BenchEnvironment env;
    MainWindow main;
    main.show();
    const QString text = page();
    DocumentWindow *doc = openPage(QStringLiteral("c:\\page.htm"), text);
    for (auto _ : state) {
        // The answer has to be given anew in each round, before StripTags, because resetPage
        // clears the dialog script.
        platform::DialogScript::answer(platform::Answer::Yes);
        StripTags();
        state.PauseTiming();
        if (!Expect(state, !doc->textBox()->text().contains(QLatin1Char('<')), "tags are left in the page"))
            break;
        state.ResumeTiming();
        resetPage(state, doc, text);
    }
    doc->setChanged(false);
}
BENCHMARK(BM_StripEveryTag)->Unit(benchmark::kMillisecond);

void BM_FindIn20Documents(benchmark::State &state)
{
    BenchEnvironment env;
    MainWindow main;
    main.show();
    const QString text = page();
    for (int i = 0; i < 20; ++i)
        openPage(QStringLiteral("c:\\page%1.htm").arg(i), text);
    // Not there: every document is searched and brought forward.
    const SearchOptions options{QStringLiteral("needle"), QString(), false, false};
    for (auto _ : state) {
        const bool found = FindInDocuments(options, true);
        state.PauseTiming();
        // Every document was searched: the search ends on the last one.
        if (!Expect(state,
                    !found && CurrentDocument() && CurrentDocument()->windowTitle() == QStringLiteral("c:\\page19.htm"),
                    "the search did not go through the documents"))
            break;
        // The search leaves the text alone, so only the dialog script is cleared here and the
        // pages need no reset.
        platform::DialogScript::clear();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FindIn20Documents)->Unit(benchmark::kMillisecond);

void BM_PrintLayout(benchmark::State &state)
{
    // The page is built and split outside the loop, which leaves the layout alone in the timing.
    // The split gives 1002 lines: the 1001 numbered ones and the padding.
    const QStringList lines = page().split(QStringLiteral("\r\n"));
    const QStringList header =
        printing::FileHeader(QDateTime::currentDateTime(), QStringLiteral("c:\\page.htm"), 64002);
    for (auto _ : state) {
        const QList<platform::printer::Page> pages = printing::LayOutJob(header, lines);
        if (!Expect(state, pages.size() > 10, "the layout made no pages"))
            break;
    }
}
BENCHMARK(BM_PrintLayout)->Unit(benchmark::kMillisecond);

// The whole Print File command into the recording printer: print.tmp written
// and read back, the layout, the job.
void BM_PrintCurrentFileRecorded(benchmark::State &state)
{
    BenchEnvironment env;
    MainWindow main;
    main.show();
    platform::printer::Recorder::enable();
    DocumentWindow *doc = openPage(QStringLiteral("c:\\page.htm"), page());
    for (auto _ : state) {
        PrintCurrentFile();
        state.PauseTiming();
        if (!Expect(state, platform::printer::Recorder::jobs().size() == 1, "nothing was printed"))
            break;
        // The check above wants exactly one job, so each round has to start with an empty record.
        platform::printer::Recorder::clear();
        state.ResumeTiming();
    }
    doc->setChanged(false);
    // The recorder is switched by static calls, not by an object's lifetime, so nothing else here
    // would turn it off for what runs next.
    platform::printer::Recorder::disable();
}
BENCHMARK(BM_PrintCurrentFileRecorded)->Unit(benchmark::kMillisecond);

} // namespace

TAGSMITH_BENCH_MAIN()
