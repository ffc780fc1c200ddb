/*
 * Lists earlier files or browsers and acts on the one the user picks. The dialog mode at opening
 * decides which history file fills the list and what a pick does: a browser goes into the shared
 * request that ViewInBrowser reads, while a file is opened as a document. The main window is
 * disabled while the list is up and enabled again on a pick or a close.
 */
#include "app/history_window.h"

#include "app/app_commands.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/program.h"
#include "documents/document_services.h"
#include "documents/tool_window.h"
#include "platform/file_system.h"
#include "platform/forms.h"
#include "platform/screen.h"

#include <QCloseEvent>
#include <QListWidget>
#include <QMainWindow>
#include <QVBoxLayout>

namespace {

// Limits the lines read, not the entries kept, so skipped lines count too.
constexpr int kMaxLines = 251;

void showHistory()
{
    auto *window = new HistoryWindow(program().frame.mainForm.data());
    window->show();
    window->activateWindow();
}

} // namespace

// Neighbouring repeats are dropped, not all repeats: lines A, A, B, A give A, B, A if the files
// exist. A missing file still counts as the previous line, so A, X, A with X gone gives A twice.
QStringList HistoryEntries(const QString &file)
{
    QStringList entries;
    if (!FileExists(file))
        return entries;
    const QStringList lines = platform::fs::readLines(file);
    QString previous;
    for (int i = 0; i < lines.size() && i < kMaxLines; ++i) {
        const QString &line = lines.at(i);
        if (line != previous && FileExists(line))
            entries.append(line);
        previous = line;
    }
    return entries;
}

HistoryWindow::HistoryWindow(QWidget *parent) : QDialog(parent), m_entries(new QListWidget(this))
{
    setObjectName(QStringLiteral("History"));
    setAttribute(Qt::WA_DeleteOnClose);
    // A title and a close box, no minimize or maximize.
    setWindowFlags(ToolWindowFlags);
    platform::Forms::load(this);
    setWindowTitle(QStringLiteral("File History"));
    m_entries->setObjectName(QStringLiteral("List1"));
    m_entries->setAccessibleName(QStringLiteral("History"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_entries);
    resize(480, 300);

    // Kept for choose(), because the shared mode may have changed by the time an entry is picked.
    m_mode = CurrentDialogMode();
    QString file = ProgramFile(QStringLiteral("history.fle"));
    if (m_mode == DialogMode::Browser) {
        setWindowTitle(QStringLiteral("Browser History"));
        file = ProgramFile(QStringLiteral("browser.fle"));
    }
    IgnoreErrors([this, &file] { m_entries->addItems(HistoryEntries(file)); });
    connect(m_entries, &QListWidget::itemClicked, this, [this](QListWidgetItem *item) { choose(item->text()); });
    connect(m_entries, &QListWidget::itemActivated, this, [this](QListWidgetItem *item) { choose(item->text()); });
    platform::screen::centre(this);
    DisableMainWindow();
}

HistoryWindow::~HistoryWindow()
{
    platform::Forms::forget(this);
}

void HistoryWindow::choose(const QString &entry)
{
    // A click can arrive as a click and as an activation.
    if (m_chosen)
        return;
    m_chosen = true;
    EnableMainWindow();
    // The window goes first, so the document it opens or shows is current.
    close();
    // close() leaves the deletion to the event loop, so m_mode can still be read here.
    RunCommand([this, &entry] {
        if (m_mode == DialogMode::Browser) {
            program().browserRequest = entry;
            RunNamedCommand(cmd::ViewInBrowser);
        } else {
            OpenDocumentFile(entry);
        }
    });
}

void HistoryWindow::closeEvent(QCloseEvent *event)
{
    // The close box does not pass through choose(), so the main window is enabled here as well.
    EnableMainWindow();
    platform::Forms::forget(this);
    // Not QDialog::closeEvent: it would reject() and come back here.
    QWidget::closeEvent(event);
}

void registerHistoryWindow()
{
    RegisterCommands({
        {cmd::History, &showHistory},
    });
}
