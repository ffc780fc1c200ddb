/*
 * Prints lines of text page by page, on the default printer or into a PDF, or only records them.
 * startJob() and startPdfJob() choose: while the shared recording() is on they hand out a
 * RecordedJob, otherwise a PaintedJob around the QPrinter they set up. The caller sets font sizes,
 * prints lines and starts new pages, then must call end() before letting go of the job: without it
 * a recorded job leaves no trace and a painted one is aborted. Failures are thrown as RunError.
 */
#include "platform/printer.h"

#include "platform/dos_path.h"
#include "platform/run_error.h"

#include <QDir>
#include <QFileInfo>
#include <QFontDatabase>
#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace platform::printer {

namespace {

struct Recording {
    bool on = false;
    bool hasPrinter = true;
    QList<Job> jobs;
};

Recording &recording()
{
    static Recording r;
    return r;
}

class RecordedJob : public PrintJob {
public:
    RecordedJob(const QString &name, const QString &pdfFile)
    {
        m_job.name = name;
        m_job.pdfFile = pdfFile;
        // The first page is there from the start, so printLine() can rely on last() without a
        // newPage() before it.
        m_job.pages.append(Page());
    }
    ~RecordedJob() override
    {
        // The job reaches Recorder::jobs() only when it is destroyed, not at end().
        if (m_job.ended)
            recording().jobs.append(m_job);
    }
    void setFontSize(int points) override { m_points = points; }
    void printLine(const QString &text) override { m_job.pages.last().lines.append({m_points, text}); }
    void newPage() override { m_job.pages.append(Page()); }
    void end() override { m_job.ended = true; }

private:
    Job m_job;
    int m_points = 10;
};

// A job drawn with a painter on a QPrinter: the default printer or a PDF.
class PaintedJob : public PrintJob {
public:
    explicit PaintedJob(std::unique_ptr<QPrinter> printer) : m_printer(std::move(printer))
    {
        m_printer->setFullPage(false);
        m_printer->setPageMargins(QMarginsF(10, 12, 10, 12), QPageLayout::Millimeter);
        if (!m_painter.begin(m_printer.get()))
            throw RunError(ErrDeviceUnavailable);
        m_font = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        const QRectF page = m_printer->pageRect(QPrinter::DevicePixel);
        m_height = page.height();
        // Text is 10 points and headers 12: shrink the spacing so that the
        // fullest page (the first page's header and its text, or a later
        // page's) fits.
        const double text = spacing(10);
        const double header = spacing(12);
        const double need =
            std::max(MaxHeaderLines * header + (MaxTextLines - 7) * text, 3 * header + MaxTextLines * text);
        // Only ever shrinks: a need of 5000 on a height of 4500 gives 0.9, a need of 4000 stays at
        // 1.0.
        m_scale = need > m_height ? m_height / need : 1.0;
        // A full text line (two blanks and 84 characters) fits across the
        // page: narrow the writing when the paper is too small for it.
        QFont text10 = m_font;
        text10.setPointSizeF(10);
        const double width = QFontMetricsF(text10, m_printer.get()).horizontalAdvance(QString(86, QLatin1Char('M')));
        m_xscale = width > page.width() ? page.width() / width : 1.0;
        setFontSize(10);
    }
    ~PaintedJob() override
    {
        if (m_painter.isActive()) {
            // Has to come before the painter ends, which would otherwise finish the unfinished job
            // as a complete one.
            if (!m_ended)
                m_printer->abort();
            m_painter.end();
        }
    }
    void setFontSize(int points) override
    {
        m_font.setPointSizeF(points);
        m_painter.setFont(m_font);
        m_points = points;
    }
    void printLine(const QString &text) override
    {
        const QFontMetricsF metrics(m_font, m_printer.get());
        const double step = spacing(m_points) * m_scale;
        m_painter.setTransform(QTransform::fromScale(m_xscale, 1.0));
        // drawText() places the baseline, so the ascent is added to the line's top. With an ascent
        // of 80, a spacing of 100 and a scale of 0.9, the baselines fall at 72, 162 and 252. The
        // transform narrows only the width, so m_y stays in device pixels.
        m_painter.drawText(QPointF(0, (m_y + metrics.ascent() * m_scale)), text);
        m_y += step;
    }
    void newPage() override
    {
        if (!m_printer->newPage())
            throw RunError(ErrDeviceIO);
        m_y = 0;
    }
    void end() override
    {
        // Set first, so that the destructor does not abort a job the caller has ended.
        m_ended = true;
        if (!m_painter.end())
            throw RunError(ErrDeviceIO);
    }

private:
    double spacing(int points) const
    {
        // Works on a copy, so measuring one size leaves the current font alone.
        QFont f = m_font;
        f.setPointSizeF(points);
        return QFontMetricsF(f, m_printer.get()).lineSpacing();
    }

    // Declared before the painter, so that it is destroyed after it: the painter draws on this
    // printer.
    std::unique_ptr<QPrinter> m_printer;
    QPainter m_painter;
    QFont m_font;
    int m_points = 10;
    double m_y = 0;
    double m_height = 0;
    double m_scale = 1.0;
    double m_xscale = 1.0;
    bool m_ended = false;
};

} // namespace

bool defaultPrinterAvailable()
{
    if (recording().on)
        return recording().hasPrinter;
    return !QPrinterInfo::defaultPrinter().isNull();
}

std::unique_ptr<PrintJob> startJob(const QString &name)
{
    if (recording().on) {
        if (!recording().hasPrinter)
            throw RunError(ErrDeviceUnavailable);
        return std::make_unique<RecordedJob>(name, QString());
    }
    const QPrinterInfo info = QPrinterInfo::defaultPrinter();
    if (info.isNull())
        throw RunError(ErrDeviceUnavailable);
    auto printer = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
    printer->setDocName(name);
    return std::make_unique<PaintedJob>(std::move(printer));
}

std::unique_ptr<PrintJob> startPdfJob(const QString &name, const QString &pdfFile)
{
    // Recorded whatever hasPrinter says, since a PDF needs no printer, and with the path as the
    // caller gave it.
    if (recording().on)
        return std::make_unique<RecordedJob>(name, pdfFile);
    const QString host = DriveMap::instance().toHost(pdfFile);
    // Only the folder must exist; the file itself is made by the job.
    if (!QFileInfo(host).absoluteDir().exists())
        throw RunError(ErrPathNotFound);
    auto printer = std::make_unique<QPrinter>(QPrinter::HighResolution);
    printer->setOutputFormat(QPrinter::PdfFormat);
    printer->setOutputFileName(host);
    printer->setDocName(name);
    printer->setPageSize(QPageSize(QPageSize::A4));
    return std::make_unique<PaintedJob>(std::move(printer));
}

void Recorder::enable(bool hasPrinter)
{
    recording().on = true;
    recording().hasPrinter = hasPrinter;
    recording().jobs.clear();
}

void Recorder::disable()
{
    recording().on = false;
    recording().jobs.clear();
}

bool Recorder::enabled()
{
    return recording().on;
}
// A reference to the live list: enable(), disable() and clear() empty it under the caller.
const QList<Job> &Recorder::jobs()
{
    return recording().jobs;
}
void Recorder::clear()
{
    recording().jobs.clear();
}

} // namespace platform::printer
