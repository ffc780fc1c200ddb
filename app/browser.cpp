/*
 * Shows documents and help pages in a web browser, starts outside programs, and registers these
 * actions as commands. Documents go to the browser named by a request in the shared program state,
 * or else by the Paths/Browser setting; help pages use the setting alone. With no path from these,
 * the desktop's browser is tried, and a message asks for a path if that fails.
 */
#include "app/browser.h"

#include "app/app_commands.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/messages.h"
#include "core/program.h"
#include "core/settings.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "platform/dos_path.h"
#include "platform/message_box.h"
#include "platform/program_start.h"
#include "platform/screen.h"

using platform::Buttons;
using platform::Icon;

namespace {

const QString kNoBrowser = QStringLiteral("The browser path has not been set.");
const QString kSetBrowser = QStringLiteral("\n\nSet the browser path in the Run menu and try again.");

bool isWebAddress(const QString &page)
{
    return page.contains(QLatin1String("://"));
}

// The help pages of the file and change dialogs name the Run menu briefly;
// the others also say why help needs a browser.
void showPage(const QString &page)
{
    const QString path = isWebAddress(page) || platform::isDrivePath(page) ? page : ProgramFile(page);
    const QString browser = GetIni(ini::Paths, ini::Browser);
    // A desktop browser that does not start falls through to the message below.
    if (browser.isEmpty() && platform::startDesktopBrowser(path))
        return;
    if (browser.isEmpty()) {
        if (page.compare(QLatin1String("menubar.htm"), Qt::CaseInsensitive) == 0)
            Inform(kNoBrowser + kSetBrowser);
        else
            Inform(kNoBrowser + QStringLiteral("\n\nTagsmith help is in HTML file format and needs a browser.") +
                   QStringLiteral("\n\nSet your browser path in the Run menu and try again."));
        return;
    }
    platform::startProgram(browser, path);
}

} // namespace

// The path counts as saved when it holds ":\", so a title such as "C:\WEB\A.HTM" passes, while a
// bare "Untitled" gives an empty string. In a project the title is joined to the project directory
// before the test.
QString CurrentPagePath()
{
    const DocumentWindow *doc = CurrentDocument();
    if (!doc)
        return QString();
    const QString page = ProjectIsOpen() ? JoinPath(ProjectDirectory(), doc->windowTitle()) : doc->windowTitle();
    return page.contains(QLatin1String(":\\")) ? page : QString();
}

void ViewInBrowser()
{
    FocusCurrentDocument();
    const QString page = CurrentPagePath();
    if (page.isEmpty()) {
        Inform(QStringLiteral("The current file has not been saved and cant be viewed in the browser.\n\n"
                              "Please save your file or project and try again."));
        return;
    }
    // The browser reads the page from disk, so saving has to come before the start for it to show
    // the latest edits.
    if (program().options.autoBrowser == QLatin1String("Yes")) {
        if (ProjectIsOpen())
            SaveCurrentProject();
        else
            SaveCurrentDocument();
    }
    // A reference: a path read from the settings is stored in the shared request too, and is the
    // entry added to the history below.
    QString &browser = program().browserRequest;
    if (browser.isEmpty())
        browser = GetIni(ini::Paths, ini::Browser);
    // With no browser of its own the page goes to the desktop's browser;
    // the history keeps only browsers the user chose.
    if (browser.isEmpty() && platform::startDesktopBrowser(page))
        return;
    if (browser.isEmpty()) {
        Inform(kNoBrowser + kSetBrowser);
        return;
    }
    platform::startProgram(browser, page);

    // The history keeps the browsers that ran, not the pages.
    const DialogMode mode = CurrentDialogMode();
    // AppendHistory takes no arguments, so the mode and the entry are set in shared state first.
    // The earlier mode is put back on success and on failure alike, since other code, such as the
    // history window, acts on it.
    SetDialogMode(DialogMode::BrowserHistory);
    program().historyEntry = browser;
    try {
        AppendHistory();
    } catch (...) {
        SetDialogMode(mode);
        throw;
    }
    SetDialogMode(mode);
}

void ShowDialogHelp()
{
    showPage(QStringLiteral("dialoghp.htm"));
}

void ShowHelpPage(const QString &page)
{
    showPage(page);
}

void RunProgram(const QString &path)
{
    platform::startProgram(path, QString());
}

void RunUserTool(int n)
{
    platform::screen::doEvents();
    const QString path = GetIni(ini::Tools, QStringLiteral("Tool Path %1").arg(n));
    if (!path.isEmpty() && FileExists(path))
        RunProgram(path);
}

void registerBrowser()
{
    // The commands carry text, so the tool number is converted here; text that is no number
    // becomes 0 and looks up "Tool Path 0".
    RegisterCommands({
        {cmd::ViewInBrowser, [] { RunCommand(&ViewInBrowser); }},
        {cmd::ShowDialogHelp, [] { RunCommand(&ShowDialogHelp); }},
        {cmd::ShowHelpPage, CommandWithText([](const QString &page) { RunCommand([&page] { ShowHelpPage(page); }); })},
        {cmd::RunProgram, CommandWithText([](const QString &path) { RunCommand([&path] { RunProgram(path); }); })},
        {cmd::RunUserTool, CommandWithText([](const QString &n) { RunCommand([&n] { RunUserTool(n.toInt()); }); })},
    });
}
