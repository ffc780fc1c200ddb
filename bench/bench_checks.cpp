// Tools > Check HTML on a full page (the whole tidy run the window waits
// for) and Tools > Check Links on a site of 500 pages and 20000 links.

#include "bench/bench_support.h"
#include "documents/html_check.h"
#include "documents/link_check.h"
#include "platform/file_system.h"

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

// 500 pages in five folders, each with 40 links: to pages of the site (some
// with a #name), to pictures, and a few that lead nowhere.
void BM_CheckLinks500Pages(benchmark::State &state)
{
    BenchEnvironment env;
    constexpr int Pages = 500;
    QStringList folders{QStringLiteral("c:\\site"), QStringLiteral("c:\\site\\pics")};
    for (int f = 0; f < 5; ++f)
        folders.append(QStringLiteral("c:\\site\\f%1").arg(f));
    for (const QString &folder : folders)
        platform::fs::makeDirectory(folder);
    QStringList pages;
    for (int i = 0; i < Pages; ++i) {
        const QString path = QStringLiteral("c:\\site\\f%1\\p%2.htm").arg(i % 5).arg(i);
        QString text = QStringLiteral("<HTML><BODY><A NAME=\"top\"></A>\n");
        for (int l = 0; l < 40; ++l) {
            const int to = (i * 7 + l * 13) % Pages;
            if (l % 10 == 9)
                text += QStringLiteral("<A HREF=\"../f%1/gone%2.htm\">x</A>\n").arg(to % 5).arg(l);
            else if (l % 3 == 0)
                text += QStringLiteral("<IMG SRC=\"../pics/i%1.gif\">\n").arg(l);
            else
                text += QStringLiteral("<A HREF=\"../f%1/p%2.htm#top\">p</A>\n").arg(to % 5).arg(to);
        }
        platform::fs::writeAll(path, text.toLatin1());
        pages.append(path);
    }
    for (int l = 0; l < 40; ++l)
        platform::fs::writeAll(QStringLiteral("c:\\site\\pics\\i%1.gif").arg(l), "GIF89a");
    qsizetype findings = 0;
    for (auto _ : state) {
        LinkChecker checker;
        findings = 0;
        for (const QString &page : pages)
            findings += checker.check(page, QString::fromLatin1(platform::fs::readAll(page))).size();
        benchmark::DoNotOptimize(findings);
    }
    if (findings != Pages * 4)
        state.SkipWithError("the check did not find the links that lead nowhere");
    state.counters["links"] = double(Pages * 40);
    state.counters["findings"] = double(findings);
}
BENCHMARK(BM_CheckLinks500Pages)->Unit(benchmark::kMillisecond);

} // namespace

TAGSMITH_BENCH_MAIN()
