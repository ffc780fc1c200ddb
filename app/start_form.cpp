/*
 * Takes the program from the start window to its main window. load either passes the command-line
 * files to an instance already running and returns false, or sets up the program paths, queues the
 * files and starts the timer. The timer, or a click or key by way of goOnNow, leads to timerFired,
 * which shows the next window and closes this one. The flag m_loaded ties these paths together:
 * until load has set it, clicks and keys do nothing and closing leaves the settings file alone.
 */
#include "app/start_form.h"

#include "app/file_opening.h"
#include "app/main_window.h"
#include "app/startup.h"
#include "core/messages.h"
#include "core/program.h"
#include "core/settings.h"
#include "custom/startup_password.h"
#include "documents/document_services.h"
#include "platform/forms.h"
#include "platform/message_box.h"
#include "platform/program_directory.h"
#include "platform/screen.h"

#include <QCloseEvent>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QLabel>
#include <QPixmap>
#include <QThread>
#include <QTimer>
#include <QVBoxLayout>

StartForm::StartForm(const QStringList &files, QWidget *parent)
    : QWidget(parent), m_startTimer(new QTimer(this)), m_files(files)
{
    setObjectName(QStringLiteral("StartForm"));
    setWindowTitle(QStringLiteral("Tagsmith"));
    setAccessibleName(QStringLiteral("Tagsmith"));
    setWindowFlags(Qt::SplashScreen | Qt::FramelessWindowHint);
    // close() then posts the deletion to the event loop, so the window has to be created with new,
    // and the code that follows a close() call still has a live object.
    setAttribute(Qt::WA_DeleteOnClose);
    setFocusPolicy(Qt::StrongFocus);

    auto *picture = new QLabel(this);
    picture->setObjectName(QStringLiteral("Picture1"));
    picture->setPixmap(QPixmap(QStringLiteral(":/images/tagsmith.png")));
    picture->setAlignment(Qt::AlignCenter);
    picture->setAccessibleName(QStringLiteral("Tagsmith"));
    auto *version = new QLabel(VersionText, this);
    version->setObjectName(QStringLiteral("Panel3D1"));
    version->setAccessibleName(VersionText);
    version->setAlignment(Qt::AlignCenter);
    version->setFrameShape(QFrame::Panel);
    version->setFrameShadow(QFrame::Sunken);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(12, 12, 12, 12);
    layout->addWidget(picture);
    layout->addWidget(version);
    setStyleSheet(QStringLiteral("StartForm { border: 2px outset palette(dark); }"));
    adjustSize();

    m_startTimer->setObjectName(QStringLiteral("Timer1"));
    m_startTimer->setInterval(5000);
    // A coarse timer may fire up to a quarter of a second early or late;
    // the main window follows the start window by five seconds every time.
    m_startTimer->setTimerType(Qt::PreciseTimer);
    m_startTimer->setSingleShot(true);
    connect(m_startTimer, &QTimer::timeout, this, &StartForm::timerFired);
    platform::Forms::load(this);
}

StartForm::~StartForm()
{
    // On the usual path closeEvent has already done this; the call here covers a window destroyed
    // without being closed.
    platform::Forms::forget(this);
}

namespace {
// The running program may be between taking the program directory and
// opening its socket: it is given a moment.
bool handOver(const QString &host, const QStringList &files)
{
    // 50 tries with 20 ms after each failure wait about one second in all. The thread sleeps
    // meanwhile, so the start window handles no events.
    constexpr int kTries = 50;
    constexpr unsigned long kPauseMs = 20;
    for (int i = 0; i < kTries; ++i) {
        if (HandFilesToRunningInstance(host, files))
            return true;
        QThread::msleep(kPauseMs);
    }
    return false;
}
} // namespace

bool StartForm::load()
{
    IgnoreErrors([this] { platform::screen::centre(this); });
    const QString host = platform::programDirectoryHost();
    // Tested before the settings are loaded and m_loaded is set, so a second start ends without
    // writing the version.
    if (platform::anotherInstanceRunning(host)) {
        // Without files there is nothing to hand over and the message comes at once; with files it
        // comes only after the last try has failed.
        if (!m_files.isEmpty() && handOver(host, m_files)) {
            close();
            return false;
        }
        platform::messageBox(QStringLiteral("Tagsmith is already running"), platform::Buttons::Ok, platform::Icon::Stop,
                             MessageTitle);
        close();
        return false;
    }
    // The order counts: the ini path is built from appDir, and the limits option is loaded before
    // LimitsLifted is asked below.
    IgnoreErrors([] {
        program().appDir = platform::programDirectory();
        program().iniFile = JoinPath(program().appDir, QStringLiteral("tagsm.ini"));
        LoadLimitsOption();
    });
    ListenForSecondStarts(host);
    // The files only wait here; ShowMainWindow releases the queue with setReady.
    if (!m_files.isEmpty())
        FileQueue::instance().add(m_files, false);
    m_loaded = true;
    // Lifted limits: no wait, the start window goes as soon as the main
    // window is there.
    m_startTimer->start(LimitsLifted() ? 0 : m_startTimer->interval());
    // Runs before the timeout even with an interval of 0, because the timer fires from the event
    // loop and not inside start.
    IgnoreErrors([] { CreateDefaultTemplate(); });
    return true;
}

MainWindow *ShowMainWindow()
{
    // setReady comes last, so that queued files meet a main window already shown and loaded. The
    // window deletes itself on closing, so callers must not delete the returned pointer after
    // that.
    auto *main = new MainWindow;
    main->setAttribute(Qt::WA_DeleteOnClose);
    main->show();
    main->load();
    FileQueue::instance().setReady();
    return main;
}

void StartForm::timerFired()
{
    // When a click, a key or a test leads here the timer may still be running. Stopping it
    // prevents a second main window and makes goOnNow ignore further input.
    m_startTimer->stop();
    // With a password set, the main window is created only by the prompt's callback; this window
    // closes without waiting for the answer.
    if (!GetIni(ini::Options, ini::PW).isEmpty()) {
        auto *prompt = new PasswordPrompt([] { ShowMainWindow(); });
        prompt->show();
    } else {
        ShowMainWindow();
    }
    close();
}

void StartForm::goOnNow()
{
    // Only while the start window still waits: a second click does nothing.
    if (m_loaded && m_startTimer->isActive())
        timerFired();
}

void StartForm::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    goOnNow();
}

void StartForm::keyPressEvent(QKeyEvent *event)
{
    event->accept();
    goOnNow();
}

void StartForm::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    // The keys come here, so that any of them goes on.
    activateWindow();
    setFocus();
}

void StartForm::closeEvent(QCloseEvent *event)
{
    platform::Forms::forget(this);
    if (m_loaded)
        WriteIni(ini::General, ini::Version, VersionText);
    event->accept();
}
