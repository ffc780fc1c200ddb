// The file dialog opening on a folder of 5000 files, and the menus computing
// their enabling with 20 documents open, whole or one item for a shortcut key.

#include "app/main_window.h"
#include "app/menus.h"
#include "bench/bench_support.h"
#include "core/commands.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/file_dialog.h"
#include "documents/text_box.h"
#include "platform/forms.h"

#include <QAction>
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
    MainWindow main;
    main.show();
    main.load();
    for (auto _ : state) {
        SetDialogMode(DialogMode::OpenFile);
        ShowDialog(QStringLiteral("FileDialog"));
        FileDialog *d = shownFileDialog();
        d->setDirectory(QStringLiteral("c:\\many"));
        const qsizetype listed = d->fileNames().size();
        state.PauseTiming();
        if (!Expect(state, listed == 5000, "the dialog does not list the 5000 files"))
            break;
        d->cancel();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FileDialogOn5000Files)->Unit(benchmark::kMillisecond);

void BM_MenuEnablingWith20Documents(benchmark::State &state)
{
    BenchEnvironment env;
    MainWindow main;
    main.show();
    main.load();
    for (int i = 0; i < 20; ++i)
        NewDocument();
    CurrentText()->setText(QStringLiteral("<P>A page</P>"));
    CurrentText()->setSelStart(0);
    CurrentText()->setSelLength(2);
    const QString menus[] = {QStringLiteral("MenuFile"),   QStringLiteral("MenuProject"), QStringLiteral("MenuEdit"),
                             QStringLiteral("MenuView"),   QStringLiteral("MenuRun"),     QStringLiteral("MenuInsert"),
                             QStringLiteral("MenuFormat"), QStringLiteral("MenuTools")};
    // Cut follows the selection: disabled before the runs, enabled by them.
    QAction *cut = main.findChild<QAction *>(QStringLiteral("MnuEdit(2)"));
    CurrentText()->setSelLength(0);
    MenuDropDown(QStringLiteral("MenuEdit"));
    CurrentText()->setSelLength(2);
    Expect(state, cut && !cut->isEnabled(), "Cut is enabled without a selection");
    for (auto _ : state) {
        for (const QString &menu : menus)
            MenuDropDown(menu);
    }
    Expect(state, cut && cut->isEnabled(), "the menus did not enable Cut for the selection");
    state.SetItemsProcessed(state.iterations() * 8);
    for (DocumentWindow *doc : DocumentWindows())
        doc->setChanged(false);
}
BENCHMARK(BM_MenuEnablingWith20Documents)->Unit(benchmark::kMicrosecond);

// What a shortcut press costs before its command runs: the rule of its one
// item on the state of that moment. One iteration is one key.
void BM_ShortcutEnablingWith20Documents(benchmark::State &state)
{
    BenchEnvironment env;
    MainWindow main;
    main.show();
    main.load();
    for (int i = 0; i < 20; ++i)
        NewDocument();
    main.housekeepingTick();
    CurrentText()->setText(QStringLiteral("<P>A page</P>"));
    CurrentText()->setSelStart(0);
    CurrentText()->setSelLength(2);
    // Every key of the menu tree.
    const struct {
        const char *array;
        int index;
    } keys[] = {{"MnuFile", 0},    {"MnuFile", 1},    {"MnuFile", 4},   {"MnuFile", 12}, {"MnuEdit", 0},
                {"MnuEdit", 2},    {"MnuEdit", 3},    {"MnuEdit", 4},   {"MnuEdit", 5},  {"MnuEdit", 7},
                {"MnuEdit", 8},    {"MnuEdit", 9},    {"MnuEdit", 11},  {"MnuRun", 6},   {"MnuInsert", 10},
                {"MnuInsert", 11}, {"MnuInsert", 12}, {"MnuInsert", 13}};
    // The rule reads the selection of the moment: Cut needs more than one
    // character.
    Expect(state, MenuItemEnabledNow(QStringLiteral("MnuEdit"), 2), "Cut is disabled with a selection");
    CurrentText()->setSelLength(0);
    Expect(state, !MenuItemEnabledNow(QStringLiteral("MnuEdit"), 2), "Cut is enabled without a selection");
    CurrentText()->setSelLength(2);
    std::size_t k = 0;
    for (auto _ : state) {
        const auto &key = keys[k++ % std::size(keys)];
        benchmark::DoNotOptimize(MenuItemEnabledNow(QLatin1String(key.array), key.index));
    }
    state.SetItemsProcessed(state.iterations());
    for (DocumentWindow *doc : DocumentWindows())
        doc->setChanged(false);
}
BENCHMARK(BM_ShortcutEnablingWith20Documents)->Unit(benchmark::kMicrosecond);

} // namespace

TAGSMITH_BENCH_MAIN()
