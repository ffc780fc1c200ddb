#pragma once

#include "app/main_window.h"

#include <QString>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <functional>
#include <vector>

class DocumentWindow;
class TextBox;

// A private program directory (d:\) and drive c: for a benchmark run, with
// scripted message boxes, as the tests have.
class BenchEnvironment {
public:
    BenchEnvironment();
    QString hostC() const { return m_dir.path() + QStringLiteral("/c"); }
    QString hostApp() const { return m_dir.path() + QStringLiteral("/app"); }

private:
    QTemporaryDir m_dir;
};

// A page of `length` characters in lines of about 60.
QString BenchPage(int length);

// The main window shown (and loaded, when asked) with one new, focused
// document.
struct BenchDocument {
    enum class Start { Shown, Loaded };
    explicit BenchDocument(Start start = Start::Shown);
    BenchEnvironment env;
    MainWindow main;
    TextBox *box = nullptr;
};

// How a timed key is painted: the whole text area repainted after it, or
// only what the key itself asks to be repainted.
enum class KeyPaint { WholeArea, AsAsked };

// Milliseconds for each of `count` keys typed into the document's text box
// as key presses (the characters of `keys` over and over), each from the
// press to the end of the paint it brings; sorted, the fastest first.
// `beforeKey`, when given, runs untimed before key i.
std::vector<double> TimeKeys(DocumentWindow *document, const QString &keys, int count,
                             KeyPaint paint = KeyPaint::WholeArea, const std::function<void(int)> &beforeKey = {});

// A benchmark checks that its work had its effect (characters added, hits
// replaced, bytes written): a figure for work that did nothing would time
// something else. When `done` is false the benchmark is reported as an
// error naming `what`, and the program's exit status fails.
bool Expect(benchmark::State &state, bool done, const char *what);
// Expect() for a text box: `added` characters more than `before`.
bool ExpectAdded(benchmark::State &state, const TextBox *box, int before, int added);
// Whether an Expect() failed in this run.
bool BenchFailed();

// main() for a benchmark that needs a QApplication (offscreen).
#define TAGSMITH_BENCH_MAIN()                                                                                          \
    int main(int argc, char **argv)                                                                                    \
    {                                                                                                                  \
        qputenv("QT_QPA_PLATFORM", qgetenv("QT_QPA_PLATFORM").isEmpty() ? "offscreen" : qgetenv("QT_QPA_PLATFORM"));   \
        QApplication app(argc, argv);                                                                                  \
        ::benchmark::Initialize(&argc, argv);                                                                          \
        ::benchmark::RunSpecifiedBenchmarks();                                                                         \
        ::benchmark::Shutdown();                                                                                       \
        return BenchFailed() ? 1 : 0;                                                                                  \
    }
