/*
 * Maintains the four-entry recent menus, the URL list and the two history files. A recent entry
 * lives in its menu action's caption, behind a number prefix, so the menus themselves are the
 * store: loading fills them from the settings, moveToTop reorders them, and saving strips the
 * prefix again. The URL list and the histories are kept in files that are rewritten whole with a
 * new line added.
 */
#include "documents/recent_lists.h"

#include "core/program.h"
#include "core/settings.h"
#include "documents/document_window.h"
#include "documents/file_names.h"
#include "documents/list_files.h"
#include "documents/open_documents.h"
#include "documents/open_project.h"
#include "documents/url_list.h"
#include "platform/clock.h"
#include "platform/file_system.h"

#include <QAction>
#include <QComboBox>

namespace {

// Puts `entry` first and moves the others down. With A, B, C, D, entry C gives C, A, B, D, while a
// new entry E gives E, A, B, C. The comparison is exact, so another letter case counts as a new
// entry.
void moveToTop(QList<QPointer<QAction>> &items, const QString &entry)
{
    if (items.size() < 4)
        return;
    auto caption = [](int k, const QString &e) { return QStringLiteral("&%1 ").arg(k) + e; };
    // The caption's prefix, such as "&1 ", is three characters long, so mid(3) leaves the bare
    // path. A menu action that is gone reads as empty.
    auto entryOf = [&items](int i) { return items.at(i) ? items.at(i)->text().mid(3) : QString(); };
    QStringList entries;
    for (int i = 0; i < 4; ++i)
        entries.append(entryOf(i));
    const qsizetype at = entries.indexOf(entry);
    if (at == 0)
        return;
    if (at == 1 || at == 2) {
        entries.removeAt(at);
    } else {
        // Either the entry is new or it is the fourth already; in both cases the last place is the
        // one to free.
        entries.removeLast();
    }
    entries.prepend(entry);
    for (int i = 0; i < 4; ++i) {
        if (items.at(i)) {
            items.at(i)->setText(caption(i + 1, entries.at(i)));
            items.at(i)->setVisible(!entries.at(i).isEmpty());
        }
    }
}

} // namespace

void RecordUrl(const QString &url)
{
    const QString u = WithoutTrailingBlanks(url);
    if (u.isEmpty())
        return;
    const QString file = UrlListFile();
    ListFile list = ReadListFile(file);
    if (!ShouldRecordUrl(list.lines, u))
        return;
    // The whole list is written again rather than appended to, so that a
    // last line without its line break is ended and a write that fails part
    // way leaves the list as it was.
    list.lines.append(AutoSavedName(platform::clock::now()) + QLatin1Char('|') + u);
    // Written before the combo box is touched: when the write throws, the box does not show a URL
    // that the file lacks.
    RewriteListFile(file, list);
    if (QComboBox *combo = program().frame.urlList)
        combo->addItem(u);
}

void AddToRecentFiles()
{
    if (ProjectIsOpen())
        return;
    if (!program().marks.recentFilesOpen)
        return;
    DocumentWindow *doc = CurrentDocument();
    if (!doc || doc->windowTitle().contains(QLatin1String("Untitled")))
        return;
    moveToTop(program().frame.recentFiles, doc->windowTitle());
}

void AddToRecentProjects()
{
    if (!ProjectIsOpen() || ProjectFileName().contains(QLatin1String("Untitled")))
        return;
    moveToTop(program().frame.recentProjects, JoinPath(ProjectDirectory(), ProjectFileName()));
}

void LoadRecentLists()
{
    MainFrame &f = program().frame;
    for (int k = 1; k <= 4; ++k) {
        const QString file = GetIni(ini::Paths, QStringLiteral("File%1").arg(k));
        const QString project = GetIni(ini::Paths, QStringLiteral("Project%1").arg(k));
        // The settings count from 1 and the menu lists from 0, and a list may be shorter than four
        // or hold a deleted action.
        if (k <= f.recentFiles.size() && f.recentFiles.at(k - 1)) {
            f.recentFiles.at(k - 1)->setText(QStringLiteral("&%1 ").arg(k) + file);
            f.recentFiles.at(k - 1)->setVisible(!file.isEmpty());
        }
        if (k <= f.recentProjects.size() && f.recentProjects.at(k - 1)) {
            f.recentProjects.at(k - 1)->setText(QStringLiteral("&%1 ").arg(k) + project);
            f.recentProjects.at(k - 1)->setVisible(!project.isEmpty());
        }
    }
}

void SaveRecentLists()
{
    MainFrame &f = program().frame;
    for (int k = 1; k <= 4; ++k) {
        if (k <= f.recentFiles.size() && f.recentFiles.at(k - 1))
            WriteIni(ini::Paths, QStringLiteral("File%1").arg(k), f.recentFiles.at(k - 1)->text().mid(3));
        if (k <= f.recentProjects.size() && f.recentProjects.at(k - 1))
            WriteIni(ini::Paths, QStringLiteral("Project%1").arg(k), f.recentProjects.at(k - 1)->text().mid(3));
    }
}

void AppendHistory()
{
    const DialogMode mode = CurrentDialogMode();
    QString name;
    if (mode == DialogMode::FileHistory)
        name = QStringLiteral("history.fle");
    else if (mode == DialogMode::BrowserHistory)
        name = QStringLiteral("browser.fle");
    else
        return;
    const QString file = ProgramFile(name);
    const QString entry = program().historyEntry;
    if (!FileExists(file)) {
        platform::fs::writeLines(file, {entry});
        return;
    }
    // The old lines go through a temporary file, which is deleted once the history has been
    // written anew with the new entry in front.
    const QString temp = ProgramFile(QStringLiteral("history.tmp"));
    auto copyLimited = [](const QStringList &lines) {
        QStringList kept;
        int count = 0;
        for (const QString &line : lines) {
            kept.append(line);
            // The count is tested after the line is appended, so up to 251 old lines are kept, and
            // the new entry makes 252.
            if (++count > 250)
                break;
        }
        return kept;
    };
    platform::fs::writeOwnFile(temp, platform::fs::lineBytes(copyLimited(platform::fs::readLines(file))));
    QStringList lines = {entry};
    lines += copyLimited(platform::fs::readLines(temp));
    platform::fs::writeLines(file, lines);
    platform::fs::deleteFile(temp);
}
