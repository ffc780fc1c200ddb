// What the idle program costs: one housekeeping tick with five documents
// open and nothing changed since the last one (it runs every second).

#include "app/main_window.h"
#include "bench/bench_support.h"
#include "documents/document_services.h"
#include "documents/document_window.h"

#include <QApplication>
#include <QTimer>

#include <benchmark/benchmark.h>

namespace {

void BM_IdleHousekeepingTickWith5Documents(benchmark::State &state)
{
    BenchEnvironment env;
    MainWindow main;
    main.show();
    main.load();
    main.housekeepingTimer()->stop();
    for (int i = 0; i < 5; ++i)
        NewDocument();
    main.housekeepingTick();
    // Nothing to do is its work: no document changes, none is added.
    const QList<DocumentWindow *> before = DocumentWindows();
    for (auto _ : state)
        main.housekeepingTick();
    Expect(state, DocumentWindows() == before && !before.first()->isChanged(), "the tick changed the documents");
    for (DocumentWindow *doc : DocumentWindows())
        doc->setChanged(false);
}
BENCHMARK(BM_IdleHousekeepingTickWith5Documents)->Unit(benchmark::kMicrosecond);

} // namespace

TAGSMITH_BENCH_MAIN()
