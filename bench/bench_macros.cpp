// Macros and the URL list: playing a long macro key by key, recording a URL
// into a full list, opening the URL manager on a long list.

#include "app/main_window.h"
#include "bench/bench_support.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/dialog_mode.h"
#include "custom/macro_form.h"
#include "custom/macros.h"
#include "documents/document_services.h"
#include "documents/text_box.h"
#include "documents/url_list.h"
#include "platform/file_system.h"
#include "platform/forms.h"
#include "platform/keystrokes.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QListWidget>

#include <benchmark/benchmark.h>

namespace {

// Macros of about 2000 keys. The mixed one is caret keys, a Shift selection
// and the clipboard keys between short texts; the typed one is mostly text,
// a line break every sixty characters or so.
QString longMacro(bool typed)
{
    const QString piece = typed ? QStringLiteral("<P>A paragraph typed by the macro, line after line.</P>~")
                                : QStringLiteral("<TABLE BORDER=1>~<TR><TD>{Home}+{End}^c{End}~^v{Left 5}{Del 3}");
    QString macro;
    while (platform::keys::parse(macro).strokes.size() < 2000)
        macro += piece;
    return macro;
}

QByteArray urlLines(int count)
{
    QByteArray bytes;
    for (int i = 0; i < count; ++i)
        bytes +=
            "AUTO SAVED 03-14-1997 09:05:33|http://www.example.com/pages/page" + QByteArray::number(i) + ".htm\r\n";
    return bytes;
}

struct Editor {
    BenchEnvironment env;
    MainWindow main;
    TextBox *box = nullptr;
    Editor()
    {
        main.show();
        main.activateWindow();
        QApplication::processEvents();
        NewDocument();
        box = CurrentText();
        FocusCurrentDocument();
        QApplication::processEvents();
    }
};

// PlayMacro as the macro bar runs it: the file read, the keys typed into a
// 60000-character page (restored before every run). Argument 0 plays the
// mixed macro, 1 the typed one.
void BM_PlayMacro2000Keys(benchmark::State &state)
{
    Editor e;
    const QString macro = longMacro(state.range(0) == 1);
    platform::fs::writeLines(MacroFile(), {QStringLiteral("TABLE|") + macro});
    const QString text = BenchPage(60000);
    // What the macro leaves in the page: the typed one its text with CR LF
    // for each "~", the mixed one at least its texts.
    const int added = state.range(0) == 1 ? int(macro.size()) + int(macro.count(QLatin1Char('~'))) : 0;
    for (auto _ : state) {
        state.PauseTiming();
        e.box->setText(text);
        e.box->setSelStart(30000);
        state.ResumeTiming();
        PlayMacro(QStringLiteral("TABLE"));
        state.PauseTiming();
        if (added > 0 ? !ExpectAdded(state, e.box, int(text.size()), added)
                      : !Expect(state, e.box->length() > text.size() + 1000, "the macro typed too little"))
            break;
        state.ResumeTiming();
    }
    const double keys = double(platform::keys::parse(macro).strokes.size());
    state.counters["keys"] = keys;
    state.counters["typed"] = double(e.box->length() - text.size());
    state.counters["per_key"] =
        benchmark::Counter(keys, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_PlayMacro2000Keys)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

// Macros at the bounds of the notation, played into an empty page: 64000
// keys of text and line breaks (argument 0), and the same number of keys as
// repeats inside groups nested 63 deep (argument 1). Both fill the page and
// stop at its room; the figure is the cost of a key typed, to set beside the
// 2000-key macro's.
void BM_PlayMacroAtTheBounds(benchmark::State &state)
{
    Editor e;
    const QString macro =
        state.range(0) == 0
            ? QStringLiteral("<P>A paragraph typed by the macro, line after line.</P>~").repeated(1143).left(64000)
            : QString(63, QLatin1Char('(')) + QStringLiteral("{a 63}~").repeated(1000) + QString(63, QLatin1Char(')'));
    const qsizetype keys = platform::keys::parse(macro).strokes.size();
    Expect(state, keys == platform::keys::kMaxKeys, "the macro is not at the bound of keys");
    platform::fs::writeLines(MacroFile(), {QStringLiteral("FILL|") + macro});
    double perKey = 0; // seconds
    for (auto _ : state) {
        state.PauseTiming();
        e.box->setText(QString());
        state.ResumeTiming();
        QElapsedTimer clock;
        clock.start();
        PlayMacro(QStringLiteral("FILL"));
        const double seconds = double(clock.nsecsElapsed()) / 1e9;
        state.PauseTiming();
        // Stopped at the room: the page holds as much as it can, a few bytes
        // short at most (a line break takes two).
        if (!Expect(state, e.box->room() <= 2 && e.box->length() > 60000, "the macro did not fill the page"))
            break;
        perKey = seconds / double(e.box->length());
        state.ResumeTiming();
    }
    state.counters["keys"] = double(keys);
    state.counters["typed"] = double(e.box->length());
    state.counters["per_key"] = perKey;
}
BENCHMARK(BM_PlayMacroAtTheBounds)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

// RecordUrl on a list one line short of its limit (it records, the list is
// written again) and on a full one (it reads and stops).
void BM_RecordUrl(benchmark::State &state)
{
    BenchEnvironment env;
    MainWindow main;
    main.show();
    const QByteArray lines = urlLines(int(state.range(0)));
    for (auto _ : state) {
        state.PauseTiming();
        platform::fs::writeAll(UrlListFile(), lines);
        state.ResumeTiming();
        RecordUrl(QStringLiteral("http://www.example.com/new/index.htm"));
        state.PauseTiming();
        // The list short of its limit takes the URL; the full one stays.
        const QByteArray now = platform::fs::readAll(UrlListFile());
        if (!Expect(state, now.count("\r\n") == 500 && now.contains("/new/index.htm") == (state.range(0) < 500),
                    "the URL list is not as recording leaves it"))
            break;
        state.ResumeTiming();
    }
}
BENCHMARK(BM_RecordUrl)->Arg(499)->Arg(500)->Unit(benchmark::kMicrosecond);

// Tools > URL Manager... on a 500-line list, until the names are listed.
void BM_OpenUrlManager500(benchmark::State &state)
{
    BenchEnvironment env;
    MainWindow main;
    main.show();
    platform::fs::writeAll(UrlListFile(), urlLines(500));
    for (auto _ : state) {
        SetDialogMode(DialogMode::URLList);
        ShowDialog(cmd::MacroForm);
        state.PauseTiming();
        auto *form = qobject_cast<MacroForm *>(platform::Forms::loaded().last());
        Expect(state, form && form->list()->count() == 500, "the URL manager did not list the file");
        if (form)
            form->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenUrlManager500)->Unit(benchmark::kMillisecond);

} // namespace

TAGSMITH_BENCH_MAIN()
