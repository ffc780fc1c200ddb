#pragma once

#include <QList>
#include <QString>

#include <memory>

// The printer: print jobs made of lines at a font size and page breaks. A job
// goes to the system's default printer or into a PDF file; tests record the
// jobs instead of printing them.
namespace platform::printer {

struct Line {
    int points = 10;
    QString text;
};
struct Page {
    QList<Line> lines;
};
struct Job {
    QString name;
    QString pdfFile; // the PDF's DOS path; empty for the printer
    QList<Page> pages;
    bool ended = false;
};

// One print job as the program writes it. Lines go down the page from the
// top; the caller starts new pages itself.
class PrintJob {
public:
    virtual ~PrintJob() = default;
    virtual void setFontSize(int points) = 0;
    virtual void printLine(const QString &text) = 0;
    virtual void newPage() = 0;
    // Sends the job; a job dropped without end() is abandoned.
    virtual void end() = 0;
};

// Whether the system has a default printer.
bool defaultPrinterAvailable();
// A job on the default printer. Throws RunError 68 when there is none.
std::unique_ptr<PrintJob> startJob(const QString &name);
// A job written to a PDF file (a DOS path), replacing it.
std::unique_ptr<PrintJob> startPdfJob(const QString &name, const QString &pdfFile);

// The text lines of a page (10 points) and header lines (12 points) share the
// page's height: the line spacing shrinks when `headerLines` and `textLines`
// would not fit otherwise.
inline constexpr int MaxHeaderLines = 8;
inline constexpr int MaxTextLines = 66;

// Tests: while recording, jobs are kept in memory and nothing is printed or
// written; `hasPrinter` says whether a default printer seems to exist.
class Recorder {
public:
    static void enable(bool hasPrinter = true);
    static void disable();
    static bool enabled();
    static const QList<Job> &jobs();
    static void clear();
};

} // namespace platform::printer
