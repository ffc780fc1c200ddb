/*
 * Sets up a throwaway program environment with one open document for a benchmark, times keys typed
 * into it and records failed checks. BenchDocument builds its environment before its window, as
 * members are constructed in declaration order, then shows the window, loads it if asked and opens
 * a document whose text box the benchmark drives. Expect() and ExpectAdded() share one failure
 * flag, which BenchFailed() hands to the main() macro for the exit status.
 */
#include "bench/bench_support.h"

#include "app/app_commands.h"
#include "app/application.h"
#include "core/commands.h"
#include "core/program.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "platform/dos_path.h"
#include "platform/message_box.h"
#include "platform/program_start.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QKeyEvent>

#include <algorithm>

BenchEnvironment::BenchEnvironment()
{
    QDir().mkpath(hostC());
    QDir().mkpath(hostApp());
    // Both variables have to be set before the drive map reads them. They map c: to the host's c
    // directory and d: to its app directory, which is why the program paths below start with d:.
    qputenv("TAGSMITH_APPDIR", hostApp().toLocal8Bit());
    qputenv("TAGSMITH_DRIVES", QStringLiteral("c=%1;d=%2").arg(hostC(), hostApp()).toLocal8Bit());
    platform::DriveMap::instance().loadFromEnvironment();
    resetProgram();
    ClearCommands();
    registerAllCommands();
    program().appDir = QStringLiteral("d:\\");
    program().iniFile = QStringLiteral("d:\\tagsm.ini");
    platform::DialogScript::enable();
    platform::ProgramStarts::capture(true);
    // As the program sets it at start: each document window's title bar
    // shows it rather than a picture of its own.
    QApplication::setWindowIcon(ProgramIcon());
}

QString BenchPage(int length)
{
    QString text;
    int line = 0;
    while (text.size() < length)
        text += QStringLiteral("<P>Line %1 of a hand-written page &amp; more text.</P>\r\n").arg(line++);
    text.truncate(length);
    return text;
}

BenchDocument::BenchDocument(Start start)
{
    main.show();
    if (start == Start::Loaded)
        main.load();
    NewDocument();
    box = CurrentText();
    FocusCurrentDocument();
}

namespace {
bool g_failed = false;
} // namespace

bool Expect(benchmark::State &state, bool done, const char *what)
{
    if (done)
        return true;
    // Stays set for the rest of the run, so one failed check among many benchmarks still makes the
    // exit status 1.
    g_failed = true;
    state.SkipWithError(what);
    return false;
}

bool ExpectAdded(benchmark::State &state, const TextBox *box, int before, int added)
{
    if (box->length() - before == added)
        return true;
    const QByteArray why =
        QStringLiteral("%1 characters added instead of %2").arg(box->length() - before).arg(added).toUtf8();
    return Expect(state, false, why.constData());
}

bool BenchFailed()
{
    return g_failed;
}

std::vector<double> TimeKeys(DocumentWindow *document, const QString &keys, int count, KeyPaint paint,
                             const std::function<void(int)> &beforeKey)
{
    TextBox *text = document->textBox();
    std::vector<double> ms;
    for (int i = 0; i < count; ++i) {
        if (beforeKey)
            beforeKey(i);
        // The keys wrap round: with "abc", key 4 takes index 4 % 3 = 1, the "b". The string must
        // not be empty, as the remainder divides by its size.
        const QString key = keys.mid(i % keys.size(), 1);
        QElapsedTimer clock;
        clock.start();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, key);
        QKeyEvent release(QEvent::KeyRelease, Qt::Key_unknown, Qt::NoModifier, key);
        QApplication::sendEvent(text, &press);
        QApplication::sendEvent(text, &release);
        if (paint == KeyPaint::WholeArea)
            text->viewport()->repaint();
        // Events the key left pending are handled before the clock is read.
        QCoreApplication::processEvents();
        ms.push_back(double(clock.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms;
}
