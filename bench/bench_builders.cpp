// Opening the image and hyperlink builders with a full URL list, and the
// custom table composed and typed into a long page.

#include "app/main_window.h"
#include "bench/bench_support.h"
#include "builders/custom_table.h"
#include "builders/image_form.h"
#include "builders/insertion.h"
#include "builders/url_form.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "platform/file_system.h"

#include <QApplication>
#include <QComboBox>

#include <benchmark/benchmark.h>

namespace {

// urllist.fle as RecordUrl leaves it after 500 insertions.
void writeFullUrlList()
{
    QStringList lines;
    // Each line gets its own address, so the list holds 500 different ones.
    for (int i = 0; i < 500; ++i)
        lines.append(QStringLiteral("AUTO SAVED 03-14-1997 09:05:33|http://www.example.org/pages/%1/index.htm").arg(i));
    platform::fs::writeLines(ProgramFile(QStringLiteral("urllist.fle")), lines);
}

// Times only the call of open; checking, closing and resetting happen while the clock is paused.
// The form must have a combo box named Combo1, otherwise the check fails.
template <typename Open> void openAndClose(benchmark::State &state, Open open)
{
    BenchDocument d(BenchDocument::Start::Loaded);
    writeFullUrlList();
    for (auto _ : state) {
        QDialog *form = open();
        state.PauseTiming();
        const auto *urls = form ? form->findChild<QComboBox *>(QStringLiteral("Combo1")) : nullptr;
        // More than 500 entries are accepted, fewer mean that the measured form did not load the
        // whole list.
        if (!Expect(state, urls && urls->count() >= 500, "the form does not list the URLs"))
            break;
        form->reject();
        // Deletes a closed form whose deletion was posted. processEvents alone does not promise
        // that, and forms left over would pile up from round to round.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        // Puts the caret and the focus back, so that every opening starts from the same state.
        d.box->setSelStart(0);
        FocusCurrentDocument();
        state.ResumeTiming();
    }
}

void BM_OpenImageForm500Urls(benchmark::State &state)
{
    openAndClose(state, [] { return ShowImageForm(ImageVariant::HyperLink, {}); });
}
BENCHMARK(BM_OpenImageForm500Urls)->Unit(benchmark::kMillisecond);

void BM_OpenUrlForm500Urls(benchmark::State &state)
{
    openAndClose(state, [] { return ShowUrlForm(LinkKind::ExternalAnchor, {}); });
}
BENCHMARK(BM_OpenUrlForm500Urls)->Unit(benchmark::kMillisecond);

// Ten rows of a heading and ten cells each, as a user fills them.
TableFields fullTable()
{
    TableFields f;
    f.width = QStringLiteral("100");
    f.border = QStringLiteral("1");
    f.caption = QStringLiteral("Prices");
    for (int i = 0; i < 10; ++i) {
        // Rows are assigned by index and not appended, so f.rows must already have at least ten
        // places.
        TableRow &r = f.rows[size_t(i)];
        r.align = QStringLiteral("Center");
        r.heading = QStringLiteral("Fruit %1").arg(i);
        r.headWidth = QStringLiteral("20");
        r.dataAlign = QStringLiteral("Right");
        // Cells are named row.column, both from 0: row 3 ends with "3.9".
        for (int n = 0; n < 10; ++n)
            r.cells.append(QStringLiteral("%1.%2").arg(i).arg(n));
    }
    return f;
}

void BM_ComposeAndTypeFullTable(benchmark::State &state)
{
    BenchDocument d(BenchDocument::Start::Loaded);
    const TableFields fields = fullTable();
    // Built once outside the loop; every round copies it into the text box.
    const QString text = BenchPage(60000);
    for (auto _ : state) {
        state.PauseTiming();
        // Resetting the text keeps earlier tables from adding up, and the caret at 30000 puts the
        // typing in the middle of the page.
        d.box->setText(text);
        d.box->setSelStart(30000);
        state.ResumeTiming();
        // Both composing the script and typing it are timed.
        TypeKeys(d.box, TableScript(fields));
        state.PauseTiming();
        // Compared with the page before typing, so keys that had no effect, or only a small part
        // of the table, show up as an error.
        if (!Expect(state, d.box->length() > text.size() + 1000, "the table was not typed"))
            break;
        state.ResumeTiming();
    }
    // Worked out after the loop, so the extra composing is not timed. The length is that of the
    // last round's page, table included.
    state.counters["script"] = double(TableScript(fields).size());
    state.counters["length"] = double(d.box->length());
}
BENCHMARK(BM_ComposeAndTypeFullTable)->Unit(benchmark::kMicrosecond);

} // namespace

TAGSMITH_BENCH_MAIN()
