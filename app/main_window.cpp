#include "app/main_window.h"

#include "app/bars.h"
#include "app/menus.h"
#include "app/startup.h"
#include "core/program.h"
#include "core/settings.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/file_drops.h"
#include "documents/spelling.h"
#include "platform/clock.h"
#include "platform/dos_path.h"
#include "platform/forms.h"
#include "platform/screen.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QDateTime>
#include <QDropEvent>
#include <QGuiApplication>
#include <QLabel>
#include <QMdiArea>
#include <QMenu>
#include <QMenuBar>
#include <QScreen>
#include <QTimer>
#include <QToolBar>

#include <algorithm>

namespace {

// A window the program hid (or closed). One that was never shown or hidden is
// still being built: a message box its constructor raises (a list file it
// cannot read) lets this timer run, and unloading it then would delete it
// under its own constructor.
bool isHiddenWindow(const QWidget *w)
{
    return w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
}

// The Run menu stays with no document: the messages about a missing browser
// send the user to its Set default Browser Path; its items that need a page
// are disabled then (menus.cpp).
const QStringList kDocumentMenus = {QStringLiteral("MenuEdit"),   QStringLiteral("MenuFormat"),
                                    QStringLiteral("MenuInsert"), QStringLiteral("MenuOptions"),
                                    QStringLiteral("MenuTools"),  QStringLiteral("MenuView")};

void setDocumentControls(bool documentsOpen)
{
    MainFrame &f = program().frame;
    for (const QString &name : kDocumentMenus) {
        if (QMenu *menu = f.menus.value(name))
            menu->menuAction()->setVisible(documentsOpen);
    }
    for (int i = 2; i <= 9 && i < f.buttons.size(); ++i) {
        if (f.buttons.at(i))
            f.buttons.at(i)->setEnabled(documentsOpen);
    }
}

} // namespace

void MainWindow::dragEnterEvent(QDragEnterEvent *event)
{
    if (!DroppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dragMoveEvent(QDragMoveEvent *event)
{
    if (!DroppedFiles(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void MainWindow::dropEvent(QDropEvent *event)
{
    const QStringList files = DroppedFiles(event->mimeData());
    if (files.isEmpty())
        return;
    event->acceptProposedAction();
    DropFiles(files, nullptr);
}

void ApplyNoDocumentState()
{
    setDocumentControls(false);
    if (QWidget *bar = program().frame.toolBar)
        bar->hide();
}

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent), m_mdi(new QMdiArea(this)), m_housekeepingTimer(new QTimer(this)),
      m_autoSaveTimer(new QTimer(this)), m_clockTimer(new QTimer(this))
{
    setObjectName(QStringLiteral("MainForm"));
    setWindowTitle(QStringLiteral("Tagsmith"));
    setAccessibleName(QStringLiteral("Tagsmith"));
    setAcceptDrops(true);
    resize(1000, 720);
    IgnoreErrors([this] { restorePlace(); });
    m_mdi->setObjectName(QStringLiteral("MDIArea"));
    m_mdi->setAccessibleName(QStringLiteral("Documents"));
    m_mdi->setHorizontalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    m_mdi->setVerticalScrollBarPolicy(Qt::ScrollBarAsNeeded);
    setCentralWidget(m_mdi);

    MainFrame &frame = program().frame;
    frame = MainFrame();
    frame.mainForm = this;
    frame.mdi = m_mdi;
    frame.clockTimer = m_clockTimer;
    platform::Forms::load(this);

    BuildMenus(this);
    BuildBars(this);

    m_housekeepingTimer->setObjectName(QStringLiteral("Timer2"));
    m_housekeepingTimer->setInterval(1000);
    m_autoSaveTimer->setObjectName(QStringLiteral("AutoSaveTimer"));
    m_autoSaveTimer->setInterval(60000);
    m_clockTimer->setObjectName(QStringLiteral("Timer1"));
    // First shown ten seconds after start-up, then at each new minute.
    m_clockTimer->setInterval(10000);
    m_clockTimer->setTimerType(Qt::PreciseTimer);
    connect(m_housekeepingTimer, &QTimer::timeout, this, &MainWindow::housekeepingTick);
    connect(m_autoSaveTimer, &QTimer::timeout, this, &MainWindow::autoSaveTick);
    connect(m_clockTimer, &QTimer::timeout, this, &MainWindow::clockTick);
    connect(m_mdi, &QMdiArea::subWindowActivated, this, &MainWindow::onSubWindowActivated);
    // Back from another program: the current page's file may have changed.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, &MainWindow::onApplicationState);
}

MainWindow::~MainWindow()
{
    // The document windows are deleted after this body, with the MDI area:
    // the activations their going brings must not reach a main window that
    // is half destroyed.
    disconnect(m_mdi, nullptr, this, nullptr);
    platform::Forms::forget(this);
    program().frame = MainFrame();
}

void MainWindow::load()
{
    IgnoreErrors([] { LoadRecentLists(); });
    platform::screen::Hourglass busy;
    SharedOptions &o = program().options;
    IgnoreErrors([&o] {
        o.autoSave = GetIni(ini::Options, ini::Autosave);
        o.autoSavePeriod = LeadingNumber(GetIni(ini::Options, ini::AutoTime));
        o.autoBrowser = GetIni(ini::Options, ini::AutoBrowser);
        o.backup = GetIni(ini::Options, ini::Backup);
        o.fontSize = LeadingNumber(GetIni(ini::Options, ini::Fontsize));
        o.fontName = GetIni(ini::Options, ini::Font);
        // Settings written before these options existed have neither key.
        o.highlight = GetIni(ini::Options, ini::Highlight) != QLatin1String("No");
        o.lineNumbers = GetIni(ini::Options, ini::LineNumbers) != QLatin1String("No");
        LoadLimitsOption();
        o.spelling = SpellingFromWords(GetIni(ini::Options, ini::Spelling), GetIni(ini::Options, ini::Dictionary));
    });
    // The dictionary is ready before the first page, and a missing one is
    // named once, now.
    IgnoreErrors([] { ProgramSpellChecker(); });
    IgnoreErrors([] {
        MainFrame &f = program().frame;
        const struct {
            const QString &key;
            QWidget *bar;
            int item;
        } bars[] = {{ini::ButtonBar, f.buttonBar, 0}, {ini::ToolBar, f.toolBar, 1}, {ini::StatusBar, f.statusBar, 2}};
        for (const auto &b : bars) {
            if (GetIni(ini::Options, b.key) == QLatin1String("No")) {
                b.bar->hide();
                if (QAction *a = MenuItem(QStringLiteral("MnuView"), b.item))
                    a->setChecked(false);
            }
        }
    });
    IgnoreErrors([] { ShowAccessoryItems(); });
    IgnoreErrors([] { DetectBrowser(); });
    IgnoreErrors([] { ShowBrowserItems(); });
    IgnoreErrors([] { FillToolBarLists(); });
    IgnoreErrors([] {
        SetDialogMode(DialogMode::AddMacroList);
        FillStartupLists();
        SetDialogMode(DialogMode::None);
    });
    ApplyNoDocumentState();
    m_windowState = WindowState::NoDocument;
    IgnoreErrors([] {
        const QString startup = GetIni(ini::Options, ini::Startup);
        if (!startup.isEmpty() && FileExists(startup))
            OpenDocumentFile(startup);
    });
    m_housekeepingTimer->start();
    m_autoSaveTimer->start();
    m_clockTimer->start();
    qApp->installEventFilter(this);
}

void MainWindow::housekeepingTick()
{
    IgnoreErrors([this] {
        // With the same windows loaded, none of them hidden, and the same one
        // active, the last tick left everything as this one would: an idle
        // program does no work here.
        const QList<QWidget *> loaded = platform::Forms::loaded();
        const QWidget *nowActive = QApplication::activeWindow();
        const bool anyHidden = std::any_of(loaded.cbegin(), loaded.cend(),
                                           [this](const QWidget *w) { return w != this && isHiddenWindow(w); });
        if (!anyHidden && loaded == m_tickWindows && nowActive == m_tickActive) {
            // Nothing to wake up for every second either: the timer rests
            // until a window shows, hides or is activated, or the user acts
            // (eventFilter).
            if (m_housekeepingTimer->isActive()) {
                m_housekeepingTimer->stop();
                m_housekeepingRests = true;
            }
            return;
        }
        housekeepingPass();
        m_tickWindows = platform::Forms::loaded();
        m_tickActive = QApplication::activeWindow();
    });
}

void MainWindow::housekeepingPass()
{
    {
        // The button bar always stays above the tool bar: the bars are docked
        // in that order and cannot be moved.
        const int last = platform::Forms::count() + 2;
        for (int i = 0; i <= last; ++i) {
            platform::screen::doEvents();
            const QList<QWidget *> windows = platform::Forms::loaded();
            if (i >= windows.size())
                continue;
            QWidget *w = windows.at(i);
            if (w != this && isHiddenWindow(w))
                platform::Forms::unload(w);
        }
        const QList<QWidget *> windows = platform::Forms::loaded();
        if (windows.size() == 1) {
            enterNoDocumentState();
            return;
        }
        if (windows.size() == 2) {
            for (QWidget *w : windows) {
                if (w->windowTitle() == QLatin1String("Merge Files")) {
                    platform::Forms::unload(w);
                    enterNoDocumentState();
                    return;
                }
            }
        }
        // A message raised over the file dialog leaves the file dialog the
        // active window.
        const QWidget *active = platform::Forms::active();
        const bool fileDialogUp = active && active != this &&
                                  (active->windowTitle() == QLatin1String("Open File") ||
                                   active->windowTitle() == QLatin1String("Open Project"));
        if (windows.size() > 1 && !fileDialogUp && m_windowState != WindowState::DocumentsOpen)
            applyDocumentsOpenState();
    }
}

void MainWindow::enterNoDocumentState()
{
    // Only when the state flips: the menus, buttons and bars are as it left them.
    if (m_windowState == WindowState::NoDocument)
        return;
    ApplyNoDocumentState();
    m_windowState = WindowState::NoDocument;
}

void MainWindow::applyDocumentsOpenState()
{
    m_windowState = WindowState::DocumentsOpen;
    setDocumentControls(true);
    const QAction *toolBarItem = MenuItem(QStringLiteral("MnuView"), 1);
    if (QWidget *bar = program().frame.toolBar; bar && toolBarItem && toolBarItem->isChecked())
        bar->show();
}

void MainWindow::restorePlace()
{
    const auto number = [](const char *key) {
        bool ok = false;
        const int n = GetIni(ini::Window, QLatin1String(key)).toInt(&ok);
        return ok ? n : -1;
    };
    const QRect place(number("Left"), number("Top"), number("Width"), number("Height"));
    // A settings file without the section, or a place no screen shows any
    // more, leaves the window where the desktop puts it.
    bool onScreen = false;
    for (const QScreen *screen : QGuiApplication::screens())
        onScreen = onScreen || screen->availableGeometry().intersects(place);
    if (place.width() >= 200 && place.height() >= 150 && place.left() > -10000 && onScreen)
        setGeometry(place);
    if (GetIni(ini::Window, QStringLiteral("Maximized")) == QLatin1String("Yes"))
        setWindowState(windowState() | Qt::WindowMaximized);
}

void MainWindow::storePlace()
{
    // The place of the normal window, also while it is maximized.
    const QRect place = isMaximized() ? normalGeometry() : geometry();
    if (place.isValid()) {
        WriteIni(ini::Window, QStringLiteral("Left"), QString::number(place.left()));
        WriteIni(ini::Window, QStringLiteral("Top"), QString::number(place.top()));
        WriteIni(ini::Window, QStringLiteral("Width"), QString::number(place.width()));
        WriteIni(ini::Window, QStringLiteral("Height"), QString::number(place.height()));
    }
    WriteIni(ini::Window, QStringLiteral("Maximized"), isMaximized() ? QStringLiteral("Yes") : QStringLiteral("No"));
}

void MainWindow::autoSaveTick()
{
    const SharedOptions &o = program().options;
    if (o.autoSave != QLatin1String("Yes"))
        return;
    ++m_autoSaveMinutes;
    if (o.autoSavePeriod <= 0 || m_autoSaveMinutes < o.autoSavePeriod)
        return;
    // Not under a question or a message: the user may be about to answer No
    // to saving this very page, or a verified replace may be half done. The
    // save comes at the first tick after the box is answered.
    if (QApplication::activeModalWidget())
        return;
    // The active window is the current document; it must name its file. A
    // long name needs no dot, so the file's name is not what tells.
    const DocumentWindow *doc = CurrentDocument();
    if (!doc || !IsTitledPage(doc))
        return;
    m_autoSaveMinutes = 0;
    SetStatusMessage(QStringLiteral("Auto Saving File."));
    // Never a question behind the user's back: a page whose file another
    // program changed waits for the user's own save or the next activation.
    const QuietSaves quiet;
    RunCommand([] {
        if (ProjectIsOpen()) {
            if (platform::isDrivePath(ProjectDirectory()))
                SaveCurrentProject();
        } else {
            SaveCurrentDocument();
        }
    });
}

void MainWindow::clockTick()
{
    const QDateTime now = platform::clock::now();
    if (QLabel *label = program().frame.statLabel[1])
        label->setText(ClockText(now));
    // The clock shows minutes: the next tick comes just after the next one
    // begins, not every ten seconds for the same text.
    const QTime t = now.time();
    const int toNextMinute = 60000 - (t.second() * 1000 + t.msec());
    m_clockTimer->setInterval(toNextMinute + ClockLateMs);
}

bool MainWindow::eventFilter(QObject *watched, QEvent *event)
{
    if (m_housekeepingRests) {
        switch (event->type()) {
        case QEvent::Show:
        case QEvent::Hide:
        case QEvent::Close:
        case QEvent::WindowActivate:
        case QEvent::WindowDeactivate:
        case QEvent::KeyPress:
        case QEvent::MouseButtonPress:
            m_housekeepingRests = false;
            m_housekeepingTimer->start();
            break;
        default:
            break;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::onApplicationState(Qt::ApplicationState state)
{
    if (state == Qt::ApplicationActive)
        QMetaObject::invokeMethod(this, &CheckCurrentFileOnDisk, Qt::QueuedConnection);
}

void MainWindow::onSubWindowActivated(QMdiSubWindow *window)
{
    auto *doc = qobject_cast<DocumentWindow *>(window);
    // Focus moving to a dialog leaves the current document current.
    if (!doc || doc == m_activeDocument)
        return;
    if (m_activeDocument && DocumentWindows().contains(m_activeDocument.data()))
        m_activeDocument->deactivated();
    m_activeDocument = doc;
    doc->activated();
}

void MainWindow::closeEvent(QCloseEvent *event)
{
    if (m_unloaded) {
        event->accept();
        return;
    }
    MainFrame &f = program().frame;
    f.closing = true;
    // Every document is asked in turn; one that stays open cancels the close.
    for (DocumentWindow *doc : DocumentWindows()) {
        if (!doc->close()) {
            f.closing = false;
            event->ignore();
            return;
        }
    }
    f.closing = false;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    m_unloaded = true;
    IgnoreErrors([] { SaveRecentLists(); });
    IgnoreErrors([this] { storePlace(); });
    for (QWidget *w : platform::Forms::loaded()) {
        if (w != this)
            w->deleteLater();
    }
    event->accept();
    QCoreApplication::quit();
}
