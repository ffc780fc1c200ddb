#pragma once

#include "app/version.h"

#include <QWidget>

class QTimer;
class MainWindow;

// `StartForm`: the start window. It shows the program's picture and the
// version for five seconds, then the password prompt or the main window. A
// click or a key on it goes on at once; with the limits lifted it goes as
// soon as the main window is there.
class StartForm : public QWidget {
    Q_OBJECT

public:
    // The version panel's caption, written to the settings file as it is
    // (the trailing blank too).
    static inline const QString VersionText = QStringLiteral("Version " TAGSMITH_VERSION " 2 ");

    // `files`: host paths from the command line, opened once the main window
    // has loaded, or handed to the program already running.
    explicit StartForm(const QStringList &files = {}, QWidget *parent = nullptr);
    ~StartForm() override;

    // The start window's load. False when another instance is running: it
    // took the files, or the message was shown; the program should end.
    bool load();
    // The five-second timer: shows the password prompt or the main window and
    // closes the start window. Tests call it directly.
    void timerFired();

    QTimer *timer() const { return m_startTimer; }

protected:
    void closeEvent(QCloseEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void showEvent(QShowEvent *event) override;

private:
    // What the timer does, while it still waits.
    void goOnNow();

    QTimer *m_startTimer;
    QStringList m_files;
    bool m_loaded = false;
};

// Shows the main window and runs its load.
MainWindow *ShowMainWindow();
