#pragma once

#include "platform/printer.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// Printing the source text of pages: a header block, the text lines broken at
// 84 characters, and page numbers.
namespace printing {

inline constexpr int LineWidth = 84;
inline constexpr int LinesPerPage = 64;

// A text line as printed: "  " before each piece; a line longer than 84
// characters gives 84, then 84 more, then all the rest.
QStringList BreakLine(const QString &line);

// The first-page headers of Print File and of each file of Print Project.
QStringList FileHeader(const QDateTime &when, const QString &title, qint64 size);
QStringList ProjectHeader(const QDateTime &when, const QString &project, const QString &directory, const QString &entry,
                          qint64 size);

// The pages of one job: the header at 12 points, then the text at 10. The line
// counter starts at the header's length; when a text line takes it past 64 a
// new page begins with its own page-number header.
QList<platform::printer::Page> LayOutJob(const QStringList &header, const QStringList &body);

// Writes the pages into a job and ends it.
void Send(const QList<platform::printer::Page> &pages, platform::printer::PrintJob &job);

// Where a job's PDF goes when there is no printer: beside the file, named
// for it ("c:\web\a.htm" -> "c:\web\a.pdf"), or in c:\ for a page that has
// no file yet.
QString PdfFileFor(const QString &path);

} // namespace printing

// File > Print File: the current document, unsaved edits included.
void PrintCurrentFile();
// Project > Print Project: every file of the project, one job each.
void PrintProject();
