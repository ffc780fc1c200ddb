// Typing builder scripts, the list maker and the tool bar's lists.

#include "app/bars.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "app/tag_lists.h"
#include "bench/bench_support.h"
#include "builders/insertion.h"
#include "builders/lists.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "platform/keystrokes.h"

#include <QApplication>
#include <QComboBox>

#include <benchmark/benchmark.h>

#include <algorithm>

namespace {

// A full table as the custom table builder types it: about 3000 characters.
QString tableScript()
{
    // A percent sign is a modifier key in these scripts, so the braces are needed to have it typed
    // as a character.
    QString s =
        QStringLiteral("{End}{Enter}<TABLE WIDTH=80{%} BORDER=1 CELLSPACING=2>{Enter}<CAPTION>Prices</CAPTION>{Enter}");
    int row = 0;
    // The length is tested only before a row is added, so the last row may carry the script past
    // 2950.
    while (s.size() < 2950) {
        s += QStringLiteral("<TR ALIGN=Center>{Enter}<TH WIDTH=30{%}>Fruit %1</TH>{Enter}").arg(row);
        // Literal makes the script's special characters in this cell come out as text. No arg call
        // follows, so the %1 here is typed as it stands, unlike the one in the heading above.
        s += QStringLiteral("<TD ALIGN=Left VALIGN=Top>") + Literal(QStringLiteral("{Apple} ~%1+")) +
             QStringLiteral("</TD>{Enter}</TR>{Enter}");
        ++row;
    }
    s += QStringLiteral("</TABLE>{Enter}");
    return s;
}

void BM_TypeTableScript(benchmark::State &state)
{
    BenchDocument d;
    const QString script = tableScript();
    // The page is shorter than the limit by the length of the script, so the typed table still
    // fits.
    const QString text = BenchPage(TextBox::MaxLength - int(script.size()));
    for (auto _ : state) {
        state.PauseTiming();
        d.box->setText(text);
        d.box->setSelStart(30000);
        state.ResumeTiming();
        TypeKeys(d.box, script);
        state.PauseTiming();
        // The text grows by less than the script's length, because {Enter} takes seven characters
        // there and types just a line break. The bound of 2000 allows for that.
        if (!Expect(state, d.box->length() > text.size() + 2000, "the table script was not typed"))
            break;
        state.ResumeTiming();
    }
    state.counters["script"] = double(script.size());
    state.counters["length"] = double(d.box->length());
}
BENCHMARK(BM_TypeTableScript)->Unit(benchmark::kMicrosecond);

void BM_ListFromSelection1000Lines(benchmark::State &state)
{
    BenchDocument d;
    QString lines;
    for (int i = 0; i < 1000; ++i)
        lines += QStringLiteral("Item number %1\r\n").arg(i);
    // Drops the last line break, so that the selection ends with item 999 and does not reach the
    // line "After".
    lines.chop(2);
    for (auto _ : state) {
        state.PauseTiming();
        d.box->setText(QStringLiteral("Before\r\n") + lines + QStringLiteral("\r\nAfter"));
        // "Before" and its two-character line break take positions 0 to 7, so the first item
        // starts at 8.
        d.box->setSelStart(8);
        d.box->setSelLength(int(lines.size()));
        state.ResumeTiming();
        ListFromSelection(ListKind::Ordered);
        state.PauseTiming();
        if (!Expect(state, d.box->text().count(QLatin1String("<LI>")) == 1000, "the lines were not made a list"))
            break;
        state.ResumeTiming();
    }
    state.counters["length"] = double(d.box->length());
}
BENCHMARK(BM_ListFromSelection1000Lines)->Unit(benchmark::kMillisecond);

// A macro of about 200 keys through the keystroke service, key by key.
void BM_SendMacroKeys(benchmark::State &state)
{
    BenchDocument d;
    d.main.activateWindow();
    // Lets the activation take effect before the first round, so that its events are not part of
    // the timing.
    QApplication::processEvents();
    const QString text = BenchPage(60000);
    // Each of the three repeats types two lines, selects the second with Home and Shift+End,
    // copies it, pastes it on a new line, then goes back five characters and deletes three.
    const QString macro = QStringLiteral("<TABLE BORDER=1>~<TR><TD>{Home}+{End}^c{End}~^v{Left 5}{Del 3}").repeated(3);
    for (auto _ : state) {
        // The same page every time: one that filled up would only beep.
        state.PauseTiming();
        d.box->setText(text);
        d.box->setSelStart(30000);
        state.ResumeTiming();
        platform::keys::send(macro, d.box);
        state.PauseTiming();
        // A repeat types 16 and 8 characters and deletes 3, which leaves 21. Three repeats make
        // 63, before line breaks and pasted text are counted, so 60 is a low bound.
        if (!Expect(state, d.box->length() > text.size() + 60, "the keys typed too little"))
            break;
        state.ResumeTiming();
    }
    state.counters["keys"] = double(platform::keys::parse(macro).strokes.size());
    state.counters["typed"] = double(d.box->length() - text.size());
}
BENCHMARK(BM_SendMacroKeys)->Unit(benchmark::kMillisecond);

void BM_FillToolBarLists(benchmark::State &state)
{
    BenchEnvironment env;
    MainWindow main;
    main.show();
    QComboBox *lists[] = {main.findChild<QComboBox *>(QStringLiteral("ToolCombo(0)")),
                          main.findChild<QComboBox *>(QStringLiteral("ToolCombo(2)")),
                          main.findChild<QComboBox *>(QStringLiteral("ToolCombo(5)"))};
    for (auto _ : state) {
        state.PauseTiming();
        for (QComboBox *list : lists) {
            // A combo box that was not found is passed over here and reported by the check after
            // the filling, which fails on a null pointer.
            if (list)
                list->clear();
        }
        state.ResumeTiming();
        FillToolBarLists();
        state.PauseTiming();
        // The lists were emptied before the call, so entries found now come from this round's
        // filling.
        const bool filled =
            std::all_of(std::begin(lists), std::end(lists), [](QComboBox *l) { return l && l->count() > 0; });
        if (!Expect(state, filled, "the tool bar's lists are empty"))
            break;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_FillToolBarLists)->Unit(benchmark::kMicrosecond);

void BM_SwitchTagCategory(benchmark::State &state)
{
    BenchEnvironment env;
    MainWindow main;
    main.show();
    int value = 0;
    const auto *list = main.findChild<QComboBox *>(QStringLiteral("ToolCombo(0)"));
    for (auto _ : state) {
        ShowTagCategory(value);
        state.PauseTiming();
        // The list's first entry must be the first one of the category asked for. The count is
        // tested too, since two missing entries would both read as empty text and compare equal.
        if (!Expect(state, list && list->count() > 0 && list->itemText(0) == tags::categoryEntries(value).value(0),
                    "the list does not show the category"))
            break;
        state.ResumeTiming();
        // Runs from 0 to 7 and back to 0, so each round asks for another category than the one on
        // show.
        value = (value + 1) % 8; // the eight built-in categories
    }
}
BENCHMARK(BM_SwitchTagCategory)->Unit(benchmark::kMicrosecond);

} // namespace

TAGSMITH_BENCH_MAIN()
