// The font dialog with many fonts, and the form builder's inserts into a
// large page.

#include "app/main_window.h"
#include "bench/bench_support.h"
#include "builders/font_form.h"
#include "builders/font_tag.h"
#include "builders/form_builder.h"
#include "builders/form_builder_form.h"
#include "builders/insertion.h"
#include "documents/document_services.h"
#include "documents/text_box.h"
#include "platform/screen.h"

#include <QApplication>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include <benchmark/benchmark.h>

namespace {

QStringList manyFonts(int count)
{
    QStringList fonts;
    for (int i = 0; i < count; ++i)
        fonts.append(QStringLiteral("Family Number %1 Condensed").arg(i));
    return fonts;
}

void closeAll()
{
    // topLevelWidgets returns a list of its own, so closing dialogs does not disturb the loop. The
    // cast passes over the main window, which has to stay open for the next round.
    for (QWidget *w : QApplication::topLevelWidgets()) {
        if (qobject_cast<BuilderDialog *>(w))
            w->close();
    }
    // Qt does not carry out a deferred deletion in a plain processEvents call outside an event
    // loop, so it is asked for by name. Otherwise closed dialogs could pile up from round to
    // round.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// Opening Format > Font: the five lists filled, the dialog laid out and shown.
void BM_OpenFontForm(benchmark::State &state)
{
    BenchDocument d;
    // The argument chooses the list: 500 makes that many invented families, 0 takes the fonts the
    // platform reports.
    const QStringList fonts = state.range(0) > 0 ? manyFonts(int(state.range(0))) : platform::screen::fonts();
    // The screen's list names a family once per foundry; the dialog names it once.
    const qsizetype faceCount = FontFaceNames(fonts).size();
    for (auto _ : state) {
        auto *form = BuilderDialog::open<FontForm>(fonts);
        QCoreApplication::processEvents();
        state.PauseTiming();
        const auto *faces = form->findChild<QComboBox *>(QStringLiteral("Combo1(1)"));
        // faceCount must be above zero, or an empty combo box would pass. The box may hold more
        // entries than there are faces, hence the comparison by at least.
        if (!Expect(state, faces && faceCount > 0 && faces->count() >= faceCount, "the font lists are not filled"))
            break;
        closeAll();
        QCoreApplication::processEvents();
        state.ResumeTiming();
    }
    state.counters["fonts"] = double(faceCount);
}
BENCHMARK(BM_OpenFontForm)->Arg(500)->Arg(0)->Unit(benchmark::kMillisecond);

// The nine elements of a wizard form: two check boxes, two radio buttons,
// two text fields, a text area and a selection of two options.
struct NineFields {
    FormFields fields;
    FormLists lists;
    FormOrder order;
    NineFields()
    {
        fields.text[13] = QStringLiteral("colour");
        fields.text[15] = QStringLiteral("Send");
        // Each round adds one entry to four of the lists, so two rounds give eight elements and
        // the text area below is the ninth. The entries are numbered, as in box0 and box1, but
        // "pay" stays the same for both radio buttons.
        for (int i = 0; i < 2; ++i) {
            FormFields f;
            f.text[0] = QStringLiteral("box%1").arg(i);
            f.text[1] = QStringLiteral("Box %1").arg(i);
            f.text[2] = QStringLiteral("pay");
            f.text[3] = QStringLiteral("Card %1").arg(i);
            f.text[4] = QStringLiteral("card%1").arg(i);
            f.text[5] = QStringLiteral("who%1").arg(i);
            f.text[6] = QStringLiteral("Name: ");
            f.text[7] = QStringLiteral("20");
            f.text[8] = QStringLiteral("40");
            f.text[14] = QStringLiteral("Option %1").arg(i);
            lists[0].append(FormFragment(FormGroup::CheckBoxes, f));
            lists[1].append(FormFragment(FormGroup::RadioButtons, f));
            lists[2].append(FormFragment(FormGroup::TextFields, f));
            lists[4].append(FormFragment(FormGroup::Selections, f));
        }
        FormFields area;
        area.text[9] = QStringLiteral("note");
        area.text[10] = QStringLiteral("none");
        lists[3].append(FormFragment(FormGroup::TextAreas, area));
        // Every group is given its place, in the order of the enumeration.
        for (int g = 0; g < FormGroupCount; ++g)
            order.place(FormGroup(g));
    }
};

// Composing the form and putting it into a 60000-character page.
void BM_InsertNineFieldForm(benchmark::State &state)
{
    BenchDocument d;
    const QString text = BenchPage(60000);
    // The fragments are made once, before the loop, so the timing covers composing the form from
    // them and inserting it, not building them.
    const NineFields nine;
    for (auto _ : state) {
        state.PauseTiming();
        // Each round starts from the same 60000 characters. Without this the forms would add up,
        // and the page would grow towards the text box's limit.
        d.box->setText(text);
        d.box->setSelStart(30000);
        QCoreApplication::processEvents();
        state.ResumeTiming();
        ReplaceSelection(d.box,
                         ComposeWizardForm(nine.fields, QStringLiteral("/cgi-bin/order"), nine.lists, nine.order));
        state.PauseTiming();
        if (!Expect(state, d.box->length() > text.size() + 500, "the form was not put into the page"))
            break;
        state.ResumeTiming();
    }
    state.counters["length"] = double(d.box->length());
}
BENCHMARK(BM_InsertNineFieldForm)->Unit(benchmark::kMicrosecond);

// The same through the wizard: "Insert Form" on its order page, until the
// dialog has closed.
void BM_WizardInsertForm(benchmark::State &state)
{
    BenchDocument d;
    const QString text = BenchPage(60000);
    for (auto _ : state) {
        state.PauseTiming();
        d.box->setText(text);
        d.box->setSelStart(30000);
        // A new dialog is needed in each round, since pressClose ends the one before. Opening and
        // filling it stays outside the timing.
        auto *form = BuilderDialog::open<FormBuilderForm>(FormPurpose::Wizard);
        const auto field = [form](int i) { return form->findChild<QLineEdit *>(QStringLiteral("Text1(%1)").arg(i)); };
        auto *add = form->findChild<QPushButton *>(QStringLiteral("Command1"));
        // Goes to a wizard page, then fills in its fields and presses the button once for each
        // element. With box, Box and 2 times, it adds box0 with Box0, then box1 with Box1.
        const auto addOn = [&](int page, const QList<QPair<int, QString>> &values, int times) {
            // This only ever goes forward, so the calls below must name their pages in rising
            // order.
            while (form->page() < page)
                form->pressNext();
            for (int n = 0; n < times; ++n) {
                for (const auto &[i, v] : values)
                    field(i)->setText(v + QString::number(n));
                add->click();
            }
        };
        addOn(2, {{0, "box"}, {1, "Box"}}, 2);
        addOn(3, {{2, "pay"}, {3, "Card"}, {4, "card"}}, 2);
        addOn(4, {{5, "who"}, {6, "Name: "}, {7, "2"}, {8, "4"}}, 2);
        addOn(5, {{9, "note"}, {10, "none"}}, 1);
        addOn(6, {{13, "colour"}, {14, "Option"}}, 2);
        while (form->page() < FormOrderPage)
            form->pressNext();
        for (int g = 0; g < FormGroupCount; ++g)
            form->placeGroup(FormGroup(g));
        FocusCurrentDocument();
        // What the set-up posted is handled, as the event loop would by now.
        QCoreApplication::processEvents();
        state.ResumeTiming();
        form->pressClose();
        // The deletion of the dialog belongs to the figure, so it is forced before the clock
        // stops.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.PauseTiming();
        if (!Expect(state, d.box->length() > text.size() + 500, "the wizard did not insert the form"))
            break;
        state.ResumeTiming();
    }
    state.counters["length"] = double(d.box->length());
}
BENCHMARK(BM_WizardInsertForm)->Unit(benchmark::kMicrosecond);

} // namespace

TAGSMITH_BENCH_MAIN()
