#pragma once

#include <QDateTime>
#include <QString>
#include <QStringList>

// The URL list, urllist.fle beside the program: a name-and-text list file
// (documents/list_files.h) of NAME|URL lines. RecordUrl (document_services.h)
// adds the URLs the builders insert under "AUTO SAVED" names; the URL
// manager names, edits and deletes entries; the tool bar's Combo3 and the
// builders' URL fields offer the URLs.

// RecordUrl adds nothing once the file holds this many lines.
inline constexpr int kRecordedUrlLimit = 500;

QString UrlListFile();
// The URL of every entry, in file order: what Combo3 and the URL fields of
// the image, hyperlink, head tag and form dialogs offer. None when the file is
// missing or cannot be read.
QStringList UrlListEntries();

// The name of an automatic entry: "AUTO SAVED 03-14-1997 09:05:33".
QString AutoSavedName(const QDateTime &when);
// Whether RecordUrl adds `url` to a list of these lines: not when the list
// already has kRecordedUrlLimit lines, nor when a line holds the URL anywhere
// in it.
bool ShouldRecordUrl(const QStringList &lines, const QString &url);

// `LoadUrlList`: fills Combo3 again from the file and selects its first entry.
// Choosing entries while it fills inserts nothing; read errors are ignored.
void LoadUrlList();
