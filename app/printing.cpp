/*
 * Prints page source as paginated plain text, to the default printer or, when there is none and
 * the user agrees, into PDF files. A command settles its destination once, before any job starts.
 * Each job then writes its text to print.tmp, reads it back as lines, lays them out in pages under
 * a header that states the size of print.tmp, and sends the pages. Layout works on plain values
 * and touches no printer, so only the last step needs an open job. The jobs share the one scratch
 * file name and therefore have to run one after another.
 */
#include "app/printing.h"

#include "app/app_commands.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/messages.h"
#include "core/program.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "platform/clock.h"
#include "platform/dos_path.h"
#include "platform/file_system.h"
#include "platform/message_box.h"
#include "platform/screen.h"
#include "platform/text_codec.h"

#include <QComboBox>

using platform::Answer;
using platform::Buttons;
using platform::Icon;
namespace printer = platform::printer;

namespace printing {

namespace {
const QString kIndent = QStringLiteral("  ");

QString dateAndTime(const QDateTime &when)
{
    return QStringLiteral("  Date: ") + platform::clock::shortDate(when.date()) + QStringLiteral("    Time: ") +
           platform::clock::shortTime(when.time());
}

QString pageLine(int page)
{
    return QStringLiteral("  Printed by Tagsmith              Page ") + QString::number(page);
}
} // namespace

QStringList BreakLine(const QString &line)
{
    // An empty line still gives one piece, the bare indent, so each text line moves the counter in
    // LayOutJob by at least one.
    if (line.size() <= LineWidth)
        return {kIndent + line};
    const QString rest = line.mid(LineWidth);
    if (rest.size() <= LineWidth)
        return {kIndent + line.left(LineWidth), kIndent + rest};
    // The third piece has no length limit: a line of 300 characters gives pieces of 84, 84 and 132
    // before the indent.
    return {kIndent + line.left(LineWidth), kIndent + rest.left(LineWidth), kIndent + rest.mid(LineWidth)};
}

// The eight entries count as eight printed lines, blank ones included, because LayOutJob starts
// its counter from the list's size. ProjectHeader has nine, so its first page takes one text line
// fewer.
QStringList FileHeader(const QDateTime &when, const QString &title, qint64 size)
{
    return {QString(),
            pageLine(1),
            QString(),
            dateAndTime(when),
            QString(),
            QStringLiteral("  File name: ") + title,
            QStringLiteral("  File size: ") + QString::number(size) + QStringLiteral(" bytes"),
            QString()};
}

QStringList ProjectHeader(const QDateTime &when, const QString &project, const QString &directory, const QString &entry,
                          qint64 size)
{
    return {QString(),
            pageLine(1),
            QString(),
            dateAndTime(when),
            QString(),
            QStringLiteral("  Project: ") + project + QStringLiteral("    Path: ") + directory,
            QStringLiteral("  File name: ") + entry,
            QStringLiteral("  File size: ") + QString::number(size) + QStringLiteral(" bytes"),
            QString()};
}

QList<printer::Page> LayOutJob(const QStringList &header, const QStringList &body)
{
    QList<printer::Page> pages(1);
    for (const QString &h : header)
        pages.last().lines.append({12, h});
    int counter = int(header.size());
    int page = 1;
    for (const QString &line : body) {
        const QStringList pieces = BreakLine(line);
        // All pieces of a line are counted and added before the page is tested, so a broken line
        // never straddles two pages. After an eight-line header, the 57th short line brings the
        // counter to 65 and closes the page.
        counter += int(pieces.size());
        for (const QString &piece : pieces)
            pages.last().lines.append({10, piece});
        if (counter > LinesPerPage) {
            // The three heading lines of a later page count as one, so 64 short text lines fit
            // before the counter passes the limit again.
            counter = 1;
            ++page;
            pages.append(printer::Page());
            pages.last().lines = {{12, QString()},
                                  {12, QString(36, QLatin1Char(' ')) + QStringLiteral("Page ") + QString::number(page)},
                                  {12, QString()}};
        }
    }
    return pages;
}

void Send(const QList<printer::Page> &pages, printer::PrintJob &job)
{
    // Zero matches neither size in use, so the first line sets the font. After that the size is
    // set only on a change, and each later page opens with a 12-point heading after 10-point text.
    int points = 0;
    for (qsizetype p = 0; p < pages.size(); ++p) {
        if (p > 0)
            job.newPage();
        for (const printer::Line &line : pages.at(p).lines) {
            if (line.points != points) {
                job.setFontSize(line.points);
                points = line.points;
            }
            job.printLine(line.text);
        }
    }
    job.end();
}

QString PdfFileFor(const QString &path)
{
    // A new file's name is lower-cased under the original limits, as every
    // name the program makes is; with them lifted it keeps the page's letters.
    QString name = platform::dosFileName(path);
    if (!LimitsLifted())
        name = name.toLower();
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Only the last extension goes: "a.b.htm" becomes "a.b". A name whose only dot comes first,
    // such as ".htm", is kept whole, since cutting it would leave nothing.
    if (dot > 0)
        name.truncate(dot);
    if (name.isEmpty())
        name = QStringLiteral("untitled");
    const QString directory = platform::isDrivePath(path) ? platform::dosDirectory(path) : QStringLiteral("c:\\");
    const QString pdf = JoinPath(directory, name + QStringLiteral(".pdf"));
    // A page that is itself named *.pdf is never printed over itself.
    if (pdf.compare(path, Qt::CaseInsensitive) == 0)
        return path + QStringLiteral(".pdf");
    return pdf;
}

} // namespace printing

namespace {

// Where the jobs of one command go.
enum class Destination { Printer, Pdf, Nowhere };

// With no default printer the user may print into PDF files instead.
Destination chooseDestination(const QString &where)
{
    if (printer::defaultPrinterAvailable())
        return Destination::Printer;
    const Answer answer =
        platform::messageBox(QStringLiteral("Tagsmith cant find a default printer.\n\nDo you want to print to ") +
                                 where + QStringLiteral(" instead."),
                             Buttons::YesNo, Icon::Question, MessageTitle);
    return answer == Answer::Yes ? Destination::Pdf : Destination::Nowhere;
}

// print.tmp goes when the job is done, whatever happened.
struct ScratchFile {
    QString path = ProgramFile(QStringLiteral("print.tmp"));
    ~ScratchFile()
    {
        // An exception leaving a destructor would end the program, so a failed delete is swallowed
        // here.
        IgnoreErrors([this] {
            if (FileExists(path))
                platform::fs::deleteFile(path);
        });
    }
};

// One job: the text through print.tmp, the header made from its size.
template <typename MakeHeader>
void printText(const QString &text, const QString &jobName, Destination destination, const QString &pdf,
               MakeHeader makeHeader)
{
    // Declared before the job so that it is destroyed after it, on an early return or an exception
    // as well.
    ScratchFile scratch;
    // The added line end is part of the size shown in the header: "abc" counts as five bytes.
    const QByteArray bytes = text.toUtf8() + "\r\n";
    platform::fs::writeOwnFile(scratch.path, bytes);
    platform::screen::doEvents();
    // Without the scratch file this job ends quietly, and PrintProject goes on to its next member.
    if (!FileExists(scratch.path))
        return;
    const qint64 size = platform::fs::length(scratch.path);
    const QStringList body = platform::fs::readLines(scratch.path, bytes.size());
    const QList<printer::Page> pages = printing::LayOutJob(makeHeader(size), body);
    // The job is opened only once the pages are complete, so an error while writing or reading the
    // text leaves no job begun.
    std::unique_ptr<printer::PrintJob> job =
        destination == Destination::Pdf ? printer::startPdfJob(jobName, pdf) : printer::startJob(jobName);
    printing::Send(pages, *job);
    if (destination == Destination::Pdf)
        SetStatusMessage(QStringLiteral("Printed to ") + pdf);
}

} // namespace

void PrintCurrentFile()
{
    DocumentWindow *doc = CurrentDocument();
    if (!doc)
        return;
    const QString title = doc->windowTitle();
    // The window title doubles as the path. With a project saved in c:\web, the title "a.htm"
    // leads to c:\web\a.pdf; without a saved project, a title that has no drive leads to c:\. The
    // name is worked out before the question because the question shows it.
    const QString pdf = printing::PdfFileFor(
        ProjectIsSaved() && !platform::isDrivePath(title) ? JoinPath(ProjectDirectory(), title) : title);
    const Destination destination = chooseDestination(QStringLiteral("the file (") + pdf + QStringLiteral(")"));
    if (destination == Destination::Nowhere)
        return;
    platform::screen::Hourglass busy;
    const QString text = doc->textBox()->text();
    const QDateTime when = platform::clock::now();
    printText(text, title, destination, pdf, [&](qint64 size) { return printing::FileHeader(when, title, size); });
}

void PrintProject()
{
    const QComboBox *list = program().frame.projectMembers;
    if (!list || list->count() == 0)
        return;
    const QString directory = ProjectDirectory();
    // Asked once, before the loop, so the answer holds for every member.
    const Destination destination = chooseDestination(QStringLiteral("PDF files beside the project files"));
    if (destination == Destination::Nowhere)
        return;
    platform::screen::Hourglass busy;
    for (int i = 0; i < list->count(); ++i) {
        const QString entry = list->itemText(i);
        QString text;
        for (DocumentWindow *doc : DocumentWindows()) {
            // An open window is preferred to the disk, so unsaved edits are printed. The title
            // must equal the list entry exactly, letter case included.
            if (doc->windowTitle() == entry) {
                text = doc->textBox()->text();
                break;
            }
        }
        const QString path = JoinPath(directory, entry);
        // A member found neither in a window nor on disk keeps an empty text and still gets a job
        // with its header.
        if (text.isEmpty() && FileExists(path))
            text = platform::decodeText(platform::fs::readAll(path, DocumentLimit()));
        // Taken anew for each member, so the times in the headers of a long run can differ.
        const QDateTime when = platform::clock::now();
        printText(text, entry, destination, printing::PdfFileFor(path), [&](qint64 size) {
            return printing::ProjectHeader(when, ProjectFileName(), directory, entry, size);
        });
    }
}

void registerPrinting()
{
    RegisterCommands({
        {cmd::PrintCurrentFile, [] { RunCommand(&PrintCurrentFile); }},
        {cmd::PrintProject, [] { RunCommand(&PrintProject); }},
    });
}
