#pragma once

#include "platform/forms.h"

#include <QByteArray>
#include <QEvent>
#include <QList>
#include <QPaintEvent>
#include <QPointer>
#include <QRegion>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

class DocumentWindow;
class MainWindow;
class TextBox;

// A fresh world for one test: its own program directory (drive d:) and its
// own drive c:, the program's own commands, scripted message boxes, captured
// program starts and the cheapest password digests. Nothing of the real home
// is touched. When it ends, the test fails if a scripted answer was never
// asked for or a top-level window the program made outlived the windows the
// environment closes.
class TestEnvironment {
public:
    TestEnvironment();
    ~TestEnvironment();

    QString hostC() const;   // host folder of drive c:
    QString hostApp() const; // host folder of the program directory (d:\)
    QString hostRoot() const { return m_dir.path(); } // the folder that holds both
    QString hostBin() const; // the only folder programs named without one are found in
    QString appDir() const { return QStringLiteral("d:\\"); }

    // Writes a file under a DOS path ("c:\web\a.htm"), creating folders.
    void writeFile(const QString &dosPath, const QByteArray &bytes) const;
    QByteArray readFile(const QString &dosPath) const;
    bool fileExists(const QString &dosPath) const;
    QString host(const QString &dosPath) const;

    // With `lifted`, the settings lift the original limits ([Options]
    // Limits=Lifted) for the main window startMainWindow() then starts.
    void liftLimits(bool lifted = true) const;
    // A main window shown, active and loaded, as after the start window.
    MainWindow *startMainWindow();
    // Writes `bytes` into the file `dosPath` and opens it as File > Open
    // File does; the document window it opened, or null.
    DocumentWindow *openFile(const QString &dosPath, const QByteArray &bytes) const;
    // Closes and deletes every window the test left open, without questions.
    void closeAllWindows();

private:
    void checkNothingLeftOver();

    QTemporaryDir m_dir;
    MainWindow *m_main = nullptr;
    QList<QPointer<QWidget>> m_windowsBefore;
};

// A page to work on: the main window (started unless it runs already) with
// a new page (File > New File) holding `text` under `title` ("Untitled", or
// a path, whose file is then created empty), as the current, focused
// document with the caret after the text; the housekeeping tick has shown
// the tool bar and the menus that need a document.
TextBox *openDocument(TestEnvironment &env, const QString &text = QString(),
                      const QString &title = QStringLiteral("Untitled"));

// A document window holding `bytes` under `title` as if read from that file
// (unchanged), in the main window when one runs.
DocumentWindow *loadDocument(const QString &title, const QByteArray &bytes);

// Runs the dialog command `command` and returns the window of type T it
// showed, or null.
template <typename T> T *openForm(const QString &command);

// Clicks the button named `name` in a window `times` times and lets the
// events it posted run.
void click(QWidget *in, const QString &name, int times = 1);

// The ways a user ends a dialog.
enum class CloseBy { Ok, Cancel, CloseBox, Escape };

// Ends `dialog` the way `how` says: a click on its button named `ok` or
// `cancel`, its close box, or Escape pressed in `keys` (the dialog unless
// given); then lets the events run.
void closeBy(QWidget *dialog, CloseBy how, const QString &ok = QString(), const QString &cancel = QString(),
             QWidget *keys = nullptr);

// Finds the menu action or button named `name` (its objectName, such as
// "MnuFile(4)"), fails the test unless it exists and is enabled, and
// triggers it as the user would. False when it failed.
bool triggerAction(const QString &name);

// Flushes deferred deletions and pending events.
void flushEvents();

// Shows the dialog registered under `command` (ShowDialog), events flushed.
void runDialogCommand(const QString &command);

// Counts the paints of the widgets it is installed on as an event filter
// (a blinking caret repaints its box), and gathers what they painted.
class Paints : public QObject {
public:
    int count = 0;
    QRegion painted;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++count;
            painted += static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
};

// The first loaded window of type T (with this caption, when one is given),
// or null.
template <typename T> T *loaded(const QString &caption = QString())
{
    for (QWidget *w : platform::Forms::loaded()) {
        if (auto *f = qobject_cast<T *>(w); f && (caption.isEmpty() || f->windowTitle() == caption))
            return f;
    }
    return nullptr;
}

// The control of type T named `name` (its design name, "Text1(0)") in a
// window; warns when there is none, so a failing test says which.
template <typename T> T *child(QWidget *in, const QString &name)
{
    T *w = in ? in->findChild<T *>(name) : nullptr;
    if (!w)
        qWarning("no control %s", qPrintable(name));
    return w;
}

template <typename T> T *openForm(const QString &command)
{
    runDialogCommand(command);
    return loaded<T>();
}

// The commands the menu tree and the bars name that no feature offers yet.
// Building one takes it off this list; a registration that is lost or a
// command name mistyped in the menu tree fails the menu and bar tests.
inline const QStringList kNotBuiltYet = {};
