#pragma once

#include "platform/forms.h"

#include <QByteArray>
#include <QEvent>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QWidget>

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
    QString hostBin() const; // the only folder programs named without one are found in
    QString appDir() const { return QStringLiteral("d:\\"); }

    // Writes a file under a DOS path ("c:\web\a.htm"), creating folders.
    void writeFile(const QString &dosPath, const QByteArray &bytes) const;
    QByteArray readFile(const QString &dosPath) const;
    bool fileExists(const QString &dosPath) const;
    QString host(const QString &dosPath) const;

    // A main window shown, active and loaded, as after the start window.
    MainWindow *startMainWindow();
    // The main window started and a new page holding `text` under `title`
    // ("Untitled", or a path, whose file is then created empty), focused.
    TextBox *openPage(const QString &title, const QString &text);
    // Closes and deletes every window the test left open, without questions.
    void closeAllWindows();

private:
    void checkNothingLeftOver();

    QTemporaryDir m_dir;
    MainWindow *m_main = nullptr;
    QList<QPointer<QWidget>> m_windowsBefore;
};

// Finds the menu action or button named `name` (its objectName, such as
// "MnuFile(4)"), fails the test unless it exists and is enabled, and
// triggers it as the user would. False when it failed.
bool triggerAction(const QString &name);

// Flushes deferred deletions and pending events.
void flushEvents();

// Counts the paints of the widgets it is installed on as an event filter
// (a blinking caret repaints its box).
class Paints : public QObject {
public:
    int count = 0;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++count;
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

// The commands the menu tree and the bars name that no feature offers yet.
// Building one takes it off this list; a registration that is lost or a
// command name mistyped in the menu tree fails the menu and bar tests.
inline const QStringList kNotBuiltYet = {};
