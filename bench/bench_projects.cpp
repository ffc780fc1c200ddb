// Opening a project of 500 members, and of 3000 listed in capitals (each
// found in its directory without regard to case), and saving one with 50 open members of
// nearly 64000 bytes, through the program's own routines.

#include "app/main_window.h"
#include "bench/bench_support.h"
#include "core/program.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "platform/file_system.h"
#include "projects/projects.h"

#include <QApplication>
#include <QComboBox>
#include <QCoreApplication>

#include <benchmark/benchmark.h>

namespace {

QString memberName(int i)
{
    return QStringLiteral("p%1.htm").arg(i, 3, 10, QLatin1Char('0'));
}

// c:\site\site.tsp with `count` members, each file holding `bytes`; the
// project file's lines in capitals when `capitals`.
void writeProject(int count, const QByteArray &bytes, bool capitals = false)
{
    platform::fs::makeDirectory(QStringLiteral("c:\\site"));
    QStringList lines;
    for (int i = 0; i < count; ++i) {
        const QString path = QStringLiteral("c:\\site\\") + memberName(i);
        platform::fs::writeAll(path, bytes);
        lines.append(capitals ? path.toUpper() : path);
    }
    platform::fs::writeLines(QStringLiteral("c:\\site\\site.tsp"), lines);
}

// Whole lines up to nearly 64000 bytes: a page with room for the edit.
QByteArray page()
{
    QByteArray bytes;
    int line = 0;
    while (bytes.size() < 63950)
        bytes += "<P>Line " + QByteArray::number(line++) + " of a member page of the site.</P>\r\n";
    return bytes;
}

void BM_OpenProject500Members(benchmark::State &state)
{
    BenchEnvironment env;
    MainWindow main;
    main.show();
    writeProject(500, "<HTML></HTML>");
    for (auto _ : state) {
        OpenDocumentFile(QStringLiteral("c:\\site\\site.tsp"));
        state.PauseTiming();
        if (!Expect(state, ProjectMembers().size() == 500, "members missing"))
            break;
        CloseCurrentProject();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenProject500Members)->Unit(benchmark::kMillisecond);

void BM_OpenProject3000MembersInCapitals(benchmark::State &state)
{
    BenchEnvironment env;
    MainWindow main;
    main.show();
    writeProject(3000, "<HTML></HTML>", true);
    for (auto _ : state) {
        OpenDocumentFile(QStringLiteral("c:\\site\\site.tsp"));
        state.PauseTiming();
        if (!Expect(state, ProjectMembers().size() == 3000, "members missing"))
            break;
        CloseCurrentProject();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenProject3000MembersInCapitals)->Unit(benchmark::kMillisecond);

void BM_SaveProject50OpenMembers(benchmark::State &state)
{
    BenchEnvironment env;
    MainWindow main;
    main.show();
    writeProject(50, page());
    OpenDocumentFile(QStringLiteral("c:\\site\\site.tsp"));
    QComboBox *list = program().frame.projectMembers;
    for (int i = 0; i < list->count(); ++i) {
        list->setCurrentIndex(i);
        ProjectListClick();
    }
    Expect(state, DocumentWindows().size() == 50, "members not open");
    // Edited texts, another first character for each save: saving converts
    // them back to bytes, and each file then starts with that character.
    const auto edit = [](QChar first) {
        for (DocumentWindow *doc : DocumentWindows()) {
            doc->textBox()->setSelStart(0);
            doc->textBox()->setSelLength(1);
            doc->textBox()->setSelText(first);
        }
    };
    int round = 0;
    for (auto _ : state) {
        state.PauseTiming();
        const char first = round++ % 2 ? '[' : '{';
        edit(QLatin1Char(first));
        state.ResumeTiming();
        SaveCurrentProject();
        state.PauseTiming();
        int written = 0;
        for (int i = 0; i < 50; ++i)
            written += platform::fs::readAll(QStringLiteral("c:\\site\\") + memberName(i)).startsWith(first) ? 1 : 0;
        if (!Expect(state, written == 50, "not every member was written"))
            break;
        state.ResumeTiming();
    }
    for (DocumentWindow *doc : DocumentWindows())
        doc->setChanged(false);
    CloseCurrentProject();
}
BENCHMARK(BM_SaveProject50OpenMembers)->Unit(benchmark::kMillisecond);

} // namespace

TAGSMITH_BENCH_MAIN()
