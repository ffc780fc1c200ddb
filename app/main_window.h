#pragma once

#include <QMainWindow>
#include <QPointer>

class QMdiArea;
class QMdiSubWindow;
class QTimer;
class DocumentWindow;

// `MainWindow`: the frame that holds every document window, the menus, the five
// bars and the timers. Its controls are published in program().frame, where
// the other windows find them and the tags they carry.
class MainWindow : public QMainWindow {
    Q_OBJECT

public:
    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // The main window's load: options, bars, browser detection, lists, the
    // no-document state and the start-up file. Runs once, when it is shown.
    void load();

    // How long after a minute begins the clock shows it.
    static constexpr int ClockLateMs = 50;

    // Timer jobs; tests call them directly.
    void housekeepingTick();
    void autoSaveTick();
    void clockTick();

    QMdiArea *mdiArea() const { return m_mdi; }
    QTimer *housekeepingTimer() const { return m_housekeepingTimer; }
    QTimer *autoSaveTimer() const { return m_autoSaveTimer; }
    QTimer *clockTimer() const { return m_clockTimer; }
    int autoSaveMinutes() const { return m_autoSaveMinutes; }

protected:
    void closeEvent(QCloseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // Files dropped from a file manager open as the command line's do.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    // Which of its two states the housekeeping tick last put the window in.
    enum class WindowState { Unknown, NoDocument, DocumentsOpen };

    void onSubWindowActivated(QMdiSubWindow *window);
    void onApplicationState(Qt::ApplicationState state);
    // The window's place and size from the last run (section Window).
    void restorePlace();
    void storePlace();
    void housekeepingPass();
    void enterNoDocumentState();
    void applyDocumentsOpenState();

    QMdiArea *m_mdi;
    QTimer *m_housekeepingTimer;
    QTimer *m_autoSaveTimer;
    QTimer *m_clockTimer;
    QPointer<DocumentWindow> m_activeDocument;
    int m_autoSaveMinutes = 0;
    bool m_unloaded = false;
    WindowState m_windowState = WindowState::Unknown;
    // The housekeeping timer stopped after a tick found nothing changed; the
    // next event that can change the windows starts it again.
    bool m_housekeepingRests = false;
    // What the last tick found: the loaded windows and the active one.
    QList<QWidget *> m_tickWindows;
    QPointer<QWidget> m_tickActive;
};

// Hides or disables everything that needs an open document: the Edit,
// Format, Insert, Options, Tools and View menus, the tool bar, and buttons 2
// to 9 of the button bar. The Run menu stays, its page items disabled.
void ApplyNoDocumentState();
