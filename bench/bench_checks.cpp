// Tools > Check HTML on a full page: the whole tidy run the window waits for.

#include "bench/bench_support.h"
#include "documents/html_check.h"

#include <QApplication>

#include <benchmark/benchmark.h>

namespace {

// A page of the limit's size with a fault every few lines, so tidy has
// something to report all the way down.
QString faultyPage()
{
    QString page = QStringLiteral("<HTML><HEAD><TITLE>t</TITLE></HEAD><BODY>\n");
    for (int i = 0; page.size() < 64000 - 200; ++i) {
        page += i % 8 == 0 ? QStringLiteral("<P><B>line %1 left bold</P>\n").arg(i)
                           : QStringLiteral("<P>Line %1 of <A HREF=\"p%1.htm\">a page</A>.</P>\n").arg(i);
    }
    return page + QStringLiteral("</BODY></HTML>\n");
}

void BM_CheckHtml64000(benchmark::State &state)
{
    const QString page = faultyPage();
    qsizetype findings = 0;
    for (auto _ : state) {
        const HtmlCheck check = CheckHtml(page);
        findings = check.findings.size() + check.notShown;
        benchmark::DoNotOptimize(findings);
    }
    if (findings == 0)
        state.SkipWithError("the check found none of the page's faults");
    state.counters["findings"] = double(findings);
    state.counters["chars"] = double(page.size());
}
BENCHMARK(BM_CheckHtml64000)->Unit(benchmark::kMillisecond);

} // namespace

TAGSMITH_BENCH_MAIN()
