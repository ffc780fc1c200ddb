// Opening and saving a 64000-byte page through the program's own routines.

#include "app/main_window.h"
#include "bench/bench_support.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "platform/file_system.h"

#include <QApplication>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

QByteArray page()
{
    QByteArray bytes;
    int line = 0;
    while (bytes.size() < 64000) {
        // \xe9 is a single byte, "é" in Latin-1. The byte comparisons below therefore also check
        // that it comes through opening and saving unchanged.
        bytes += "<P>Line " + QByteArray::number(line++) + " of a hand-written page, caf\xe9 &amp; more.</P>\r\n";
    }
    // The loop overshoots by part of a line; the cut makes it exactly 64000 bytes, even if the
    // last line loses its end.
    bytes.truncate(64000);
    return bytes;
}

void BM_OpenDocument(benchmark::State &state)
{
    BenchEnvironment env;
    MainWindow main;
    main.show();
    platform::fs::writeAll(QStringLiteral("c:\\page.htm"), page());
    for (auto _ : state) {
        OpenDocumentFile(QStringLiteral("c:\\page.htm"));
        state.PauseTiming();
        DocumentWindow *doc = CurrentDocument();
        if (!Expect(state, doc && doc->textBox()->bytesForSave() == page(), "the page did not open"))
            break;
        doc->close();
        // Carries out a deletion posted by close, so that documents do not pile up and slow later
        // rounds.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenDocument)->Unit(benchmark::kMillisecond);

void BM_SaveDocument(benchmark::State &state)
{
    BenchEnvironment env;
    MainWindow main;
    main.show();
    platform::fs::writeAll(QStringLiteral("c:\\page.htm"), page());
    OpenDocumentFile(QStringLiteral("c:\\page.htm"));
    DocumentWindow *doc = CurrentDocument();
    // Gives the first save a change to write.
    doc->textBox()->setSelText(QStringLiteral("edited "));
    for (auto _ : state) {
        SaveCurrentDocument();
        state.PauseTiming();
        if (!Expect(state, platform::fs::readAll(QStringLiteral("c:\\page.htm")) == doc->textBox()->bytesForSave(),
                    "the file does not hold the page"))
            break;
        // Changes the text after each check, so the next save has new content and a save that
        // wrote nothing would fail the comparison.
        doc->textBox()->setSelText(QStringLiteral("x"));
        state.ResumeTiming();
    }
    // The last "x" was never saved; clearing the mark leaves no changed document when main is
    // destroyed.
    doc->setChanged(false);
}
BENCHMARK(BM_SaveDocument)->Unit(benchmark::kMillisecond);

} // namespace

TAGSMITH_BENCH_MAIN()
