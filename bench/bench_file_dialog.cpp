// The file dialog opening on a folder of 5000 files, and the menus computing
// their enabling with 20 documents open.

#include "app/main_window.h"
#include "app/menus.h"
#include "bench/bench_support.h"
#include "core/commands.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/file_dialog.h"
#include "documents/text_box.h"
#include "platform/forms.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QFile>

#include <benchmark/benchmark.h>

namespace {

void makeFiles(const QString &folder, int count)
{
    QDir().mkpath(folder);
    for (int i = 0; i < count; ++i) {
        QFile f(folder + QStringLiteral("/page%1.htm").arg(i, 4, 10, QLatin1Char('0')));
        f.open(QIODevice::WriteOnly);
    }
}

FileDialog *shownFileDialog()
{
    for (QWidget *w : platform::Forms::loaded()) {
        if (auto *d = qobject_cast<FileDialog *>(w))
            return d;
    }
    return nullptr;
}

// From the command to the listed files, as the user sees it.
void BM_FileDialogOn5000Files(benchmark::State &state)
{
    BenchEnvironment env;
    makeFiles(env.hostC() + QStringLiteral("/many"), 5000);
    MainForm main;
    main.show();
    main.load();
    for (auto _ : state) {
        SetDialogMode(QStringLiteral("OpenFile"));
        ShowDialog(QStringLiteral("FileDialog"));
        FileDialog *d = shownFileDialog();
        d->setDirectory(QStringLiteral("c:\\many"));
        benchmark::DoNotOptimize(d->fileNames().size());
        state.PauseTiming();
        d->cancel();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FileDialogOn5000Files)->Unit(benchmark::kMillisecond);

void BM_MenuEnablingWith20Documents(benchmark::State &state)
{
    BenchEnvironment env;
    MainForm main;
    main.show();
    main.load();
    for (int i = 0; i < 20; ++i)
        NewDocument();
    CurrentText()->setSelStart(0);
    CurrentText()->setSelLength(2);
    const QString menus[] = {QStringLiteral("MenuFile"),   QStringLiteral("MenuProject"), QStringLiteral("MenuEdit"),
                             QStringLiteral("MenuView"),   QStringLiteral("MenuRun"),     QStringLiteral("MenuInsert"),
                             QStringLiteral("MenuFormat"), QStringLiteral("MenuTools")};
    for (auto _ : state) {
        for (const QString &menu : menus)
            MenuDropDown(menu);
    }
    state.SetItemsProcessed(state.iterations() * 8);
    for (TextForm *doc : DocumentWindows())
        doc->setChanged(false);
}
BENCHMARK(BM_MenuEnablingWith20Documents)->Unit(benchmark::kMicrosecond);

} // namespace

TAGSMITH_BENCH_MAIN()
