/*
 * Gives the list's path, its URLs, and the name and the test for automatic entries; LoadUrlList
 * puts what UrlListEntries reads into the combo box.
 */
#include "documents/url_list.h"

#include "core/program.h"
#include "documents/document_services.h"
#include "documents/list_files.h"

#include <QComboBox>

QString UrlListFile()
{
    return ProgramFile(QStringLiteral("urllist.fle"));
}

QStringList UrlListEntries()
{
    return ListFileTexts(UrlListFile());
}

QString AutoSavedName(const QDateTime &when)
{
    return QStringLiteral("AUTO SAVED ") + when.toString(QStringLiteral("MM-dd-yyyy")) + QLatin1Char(' ') +
           when.toString(QStringLiteral("HH:mm:ss"));
}

bool ShouldRecordUrl(const QStringList &lines, const QString &url)
{
    // Without the empty check, an empty URL would pass when there are no lines yet.
    if (url.isEmpty() || lines.size() >= kRecordedUrlLimit)
        return false;
    // Case counts, and part of a longer URL is enough: "Home|site/a/b" refuses "site/a" but not
    // "Site/a".
    for (const QString &line : lines) {
        if (line.contains(url))
            return false;
    }
    return true;
}

void LoadUrlList()
{
    QComboBox *combo = program().frame.urlList;
    if (!combo)
        return;
    // Filling the list is no click on it.
    program().marks.urlListLock = true;
    // Clearing, adding and selecting can each signal a new current index, so the lock spans all
    // three.
    combo->clear();
    combo->addItems(UrlListEntries());
    if (combo->count() > 0)
        combo->setCurrentIndex(0);
    program().marks.urlListLock = false;
}
