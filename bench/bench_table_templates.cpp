// The table template dialog: switching templates with every cell filled,
// and a full Template A composed and typed into a long page.

#include "app/main_window.h"
#include "bench/bench_support.h"
#include "builders/insertion.h"
#include "builders/table_template_form.h"
#include "builders/table_templates.h"
#include "documents/document_services.h"
#include "documents/text_box.h"

#include <QApplication>
#include <QLineEdit>

#include <benchmark/benchmark.h>

namespace {

// One arg() call fills all three %1 places, so cell 3 links to item3.htm and costs 3.50, and no
// two cells hold the same text.
QString cellText(int n)
{
    return QStringLiteral("<A HREF=\"item%1.htm\">Item %1</A> costs %1.50").arg(n);
}

// Every cell filled through the editor, as a user does it.
void fillEveryCell(TableTemplateForm *form)
{
    // One editor field serves all the cells, so the order in the loop matters: pick the cell, set
    // its text, confirm it, and only then go on to the next.
    auto *editor = form->findChild<QLineEdit *>(QStringLiteral("Text1(0)"));
    for (int n = 0; n < TemplateCellCount; ++n) {
        form->editCell(n);
        editor->setText(cellText(n));
        form->pressCellOk();
    }
}

void BM_SwitchTemplateEveryCellFilled(benchmark::State &state)
{
    BenchDocument d(BenchDocument::Start::Loaded);
    auto *form = BuilderDialog::open<TableTemplateForm>();
    fillEveryCell(form);
    QCoreApplication::processEvents();
    int next = 0;
    for (auto _ : state) {
        // Steps before choosing, so the last template is followed by 0 and, with more than one
        // template, two passes in a row never ask for the same one.
        next = (next + 1) % TemplateCount;
        form->chooseTemplate(next);
        // The grid drawn again.
        QCoreApplication::processEvents();
        if (!Expect(state, form->templateIndex() == next, "the template did not change"))
            break;
    }
    form->reject();
    // No event loop runs here and processEvents() alone can leave deferred deletes pending, so
    // they are sent by hand before `d` is destroyed.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
BENCHMARK(BM_SwitchTemplateEveryCellFilled)->Unit(benchmark::kMillisecond);

TemplateFields fullTemplateA()
{
    TemplateFields f;
    for (int n = 0; n < TemplateCellCount; ++n)
        f.cells[size_t(n)] = cellText(n);
    f.caption = QStringLiteral("Prices of the season");
    f.width = 80;
    f.border = 2;
    f.spacing = 3;
    f.padding = 4;
    f.tableAlign = HorizontalAlign::Center;
    f.cellAlign = HorizontalAlign::Left;
    f.cellValign = VerticalAlign::Top;
    f.colour = QStringLiteral("#FFFFC0");
    return f;
}

// Composing the script and typing it at the middle of a 60000-character
// page.
void BM_TypeFullTemplateA(benchmark::State &state)
{
    BenchDocument d(BenchDocument::Start::Loaded);
    const TemplateFields fields = fullTemplateA();
    const QString text = BenchPage(60000);
    for (auto _ : state) {
        // The page and caret are put back with the clock stopped. Otherwise each pass would type
        // into the longer page left by the one before.
        state.PauseTiming();
        d.box->setText(text);
        d.box->setSelStart(30000);
        state.ResumeTiming();
        TypeKeys(d.box, TemplateScript(fields));
        state.PauseTiming();
        // On this page of 60000 characters the text must end up longer than 61000.
        if (!Expect(state, d.box->length() > text.size() + 1000, "the template was not typed"))
            break;
        state.ResumeTiming();
    }
    // The script is composed once more, outside the timed loop, just to report its size.
    state.counters["script"] = double(TemplateScript(fields).size());
    state.counters["length"] = double(d.box->length());
}
BENCHMARK(BM_TypeFullTemplateA)->Unit(benchmark::kMicrosecond);

// The whole OK press of a full Template A: compose, unlock, focus, type,
// close.
void BM_TemplateOkPress(benchmark::State &state)
{
    BenchDocument d(BenchDocument::Start::Loaded);
    const QString text = BenchPage(60000);
    for (auto _ : state) {
        state.PauseTiming();
        d.box->setText(text);
        d.box->setSelStart(30000);
        // The form is opened and filled while the clock is stopped, leaving pressOk() as the only
        // timed call.
        auto *form = BuilderDialog::open<TableTemplateForm>();
        fillEveryCell(form);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        form->pressOk();
        state.PauseTiming();
        if (!Expect(state, d.box->length() > text.size() + 1000, "OK did not type the template"))
            break;
        // Clears away what the closed form left behind, still untimed, before the next pass opens
        // another.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["length"] = double(d.box->length());
}
BENCHMARK(BM_TemplateOkPress)->Unit(benchmark::kMillisecond);

} // namespace

TAGSMITH_BENCH_MAIN()
