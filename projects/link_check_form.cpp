/*
 * Finds the links of the project's members or of the current page that lead nowhere, and lists
 * them in a window. PagesToCheck() picks the pages, check() runs one LinkChecker over them and
 * stores each finding both in m_rows and as a list item, and goToRow() uses the item's index to
 * find the stored finding again. Open pages are read from their windows and the others from disk,
 * so a row may have to open its page before it can show the link.
 */
#include "projects/link_check_form.h"

#include "core/command_names.h"
#include "core/commands.h"
#include "core/messages.h"
#include "core/program.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/results_window.h"
#include "documents/text_box.h"
#include "documents/tool_window.h"
#include "platform/dos_path.h"
#include "platform/host_listing.h"
#include "platform/screen.h"
#include "platform/text_codec.h"
#include "projects/project_commands.h"
#include "projects/projects.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QProgressDialog>
#include <QPushButton>
#include <QTextDocument>
#include <QTreeWidget>

#include <optional>

namespace {

constexpr char Caption[] = "Check Links";

// The order must match the headings given in the constructor and the strings of each item made in
// check().
enum Column { PageColumn, LineColumn, LinkColumn, WhyColumn };

// A file that cannot be read gives empty text, so one bad page doesn't stop the check.
QString fileText(const QString &dosPath)
{
    std::optional<QByteArray> bytes;
    try {
        bytes = platform::fs::readRegularFile(platform::DriveMap::instance().toHost(dosPath), LiftedDocumentLength);
    } catch (...) {
    }
    if (!bytes)
        return {};
    QString text = platform::decodeText(*bytes);
    // Line breaks become one character, as in a QTextDocument, because goToRow() uses offsets in
    // this text as cursor positions: in "A\r\nB" the B moves from 3 to 2. The pair goes first, or
    // its CR would turn into a second break.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

// Nothing for a page known only by its title, or when the drive map throws.
std::optional<QString> hostOf(const QString &dosPath)
{
    try {
        if (platform::isDrivePath(dosPath))
            return platform::DriveMap::instance().toHost(dosPath);
    } catch (...) {
    }
    return std::nullopt;
}

// The QPointer turns null when the form is destroyed, which tells ShowLinkCheckForm() to make a
// new one.
QPointer<LinkCheckForm> &openForm()
{
    static QPointer<LinkCheckForm> form;
    return form;
}

DocumentWindow *windowNamed(const QString &title)
{
    for (DocumentWindow *doc : DocumentWindows()) {
        if (doc->windowTitle().compare(title, Qt::CaseInsensitive) == 0)
            return doc;
    }
    return nullptr;
}

} // namespace

// With a project open the current document is not considered, even when the project has no
// members.
QList<CheckedPage> PagesToCheck()
{
    QList<CheckedPage> pages;
    if (program().project.open) {
        // A member's window is titled with its bare name.
        if (const QComboBox *list = program().frame.projectMembers) {
            for (int i = 0; i < list->count(); ++i) {
                const QString name = list->itemText(i);
                pages.append({JoinPath(ProjectDirectory(), name), windowNamed(name)});
            }
        }
        return pages;
    }
    if (DocumentWindow *doc = CurrentDocument())
        pages.append({doc->windowTitle(), doc});
    return pages;
}

LinkCheckForm::LinkCheckForm(QWidget *parent) : QWidget(parent, ToolWindowFlags)
{
    const ResultsWindow w = BuildResultsWindow(
        this, QStringLiteral("LinkCheckForm"), QLatin1String(Caption), QStringLiteral("Links"),
        {QStringLiteral("Page"), QStringLiteral("Line"), QStringLiteral("Link"), QStringLiteral("Why")});
    m_summary = w.summary;
    m_list = w.list;
    m_list->header()->setSectionResizeMode(LineColumn, QHeaderView::ResizeToContents);
    connect(w.again, &QPushButton::clicked, this, &LinkCheckForm::check);
    connect(m_list, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { goToRow(m_list->indexOfTopLevelItem(item)); });
}

bool LinkCheckForm::check()
{
    m_rows.clear();
    m_list->clear();
    const QList<CheckedPage> pages = PagesToCheck();

    // The open texts are all handed over before the first page is checked, since a page may link
    // to one further down. A closed page adds an empty string, which keeps texts and pages on the
    // same index.
    LinkChecker checker;
    QList<QString> texts;
    for (const CheckedPage &page : pages) {
        texts.append(page.open ? DocumentText(page.open->textBox()->document()) : QString());
        if (const std::optional<QString> host = hostOf(page.path); host && page.open)
            checker.setOpenText(*host, texts.last());
    }

    std::optional<QProgressDialog> progress;
    // 20 pages get the hourglass, 21 the progress dialog. The minimum duration of 0 replaces Qt's
    // default wait of four seconds.
    if (pages.size() > ProgressAbovePages) {
        progress.emplace(QStringLiteral("Checking the links of %1 pages...").arg(pages.size()),
                         QStringLiteral("Cancel"), 0, int(pages.size()), this);
        progress->setWindowTitle(QLatin1String(Caption));
        progress->setWindowModality(Qt::WindowModal);
        progress->setMinimumDuration(0);
    }
    std::optional<platform::screen::Hourglass> busy;
    if (!progress)
        busy.emplace();
    bool cancelled = false;
    for (int i = 0; i < pages.size() && !cancelled; ++i) {
        const CheckedPage &page = pages.at(i);
        const QString text = page.open ? texts.at(i) : fileText(page.path);
        for (const LinkFinding &f : checker.check(page.path, text)) {
            Row row{f, page.open, {}};
            if (page.open) {
                // The anchor stands at the link's start and the position at its end, so the cursor
                // holds the link as a selection.
                row.place = QTextCursor(page.open->textBox()->document());
                row.place.setPosition(f.link.offset);
                row.place.setPosition(f.link.offset + f.link.length, QTextCursor::KeepAnchor);
            }
            // Row and item are appended together: item n of the list must stay m_rows[n].
            m_rows.append(row);
            new QTreeWidgetItem(m_list, {f.page, QString::number(f.link.line), f.link.value, f.why});
        }
        if (progress) {
            progress->setValue(i + 1);
            // Lets a click on Cancel through. It takes effect between pages, and the rows found so
            // far stay listed.
            QCoreApplication::processEvents();
            cancelled = progress->wasCanceled();
        }
    }
    // Links that were not checked are listed but not counted: five rows with two of them make
    // three broken links.
    const int problems = int(std::count_if(m_rows.cbegin(), m_rows.cend(),
                                           [](const Row &r) { return r.finding.why != link_reason::notChecked(); }));
    QString summary = problems == 0
                          ? QStringLiteral("No broken links in %1 page(s).").arg(pages.size())
                          : QStringLiteral("%1 broken link(s) in %2 page(s):").arg(problems).arg(pages.size());
    if (cancelled)
        summary = QStringLiteral("The check was cancelled. ") + summary;
    m_summary->setText(summary);
    for (int c : {PageColumn, LinkColumn})
        m_list->resizeColumnToContents(c);
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    m_list->setFocus();
    return !cancelled;
}

// An index of -1, as for an item that is not found, is ignored.
void LinkCheckForm::goToRow(int row)
{
    if (row < 0 || row >= m_rows.size())
        return;
    Row &r = m_rows[row];
    DocumentWindow *doc = r.page;
    // Null when the page was closed during the check or its window has been destroyed since.
    if (!doc) {
        // Opened the way the user opens it: a member from the project bar's
        // list, any other page as File > Open File does.
        if (program().project.open) {
            const QString name = platform::dosFileName(r.finding.page);
            if (QComboBox *list = program().frame.projectMembers) {
                const int index = list->findText(name, Qt::MatchFixedString);
                if (index >= 0) {
                    list->setCurrentIndex(index);
                    ProjectListClick();
                }
            }
            doc = windowNamed(name);
        } else {
            OpenDocumentFile(r.finding.page);
            doc = DocumentForFile(r.finding.page);
        }
        if (!doc)
            return;
        r.page = doc;
        r.place = QTextCursor(doc->textBox()->document());
        // The page may have become shorter since the check. characterCount() includes the final
        // paragraph separator, so the last valid position is one less: in a page of 100
        // characters, a link from 95 to 105 is selected from 95 to 100.
        r.place.setPosition(std::min(r.finding.link.offset, doc->textBox()->document()->characterCount() - 1));
        r.place.setPosition(
            std::min(r.finding.link.offset + r.finding.link.length, doc->textBox()->document()->characterCount() - 1),
            QTextCursor::KeepAnchor);
    }
    if (QMdiArea *mdi = program().frame.mdi; mdi && mdi->subWindowList().contains(doc))
        mdi->setActiveSubWindow(doc);
    doc->textBox()->setTextCursor(r.place);
    doc->textBox()->ensureCursorVisible();
    doc->textBox()->setFocus();
}

// Keys that ResultsWindowKey() doesn't take go on to QWidget.
void LinkCheckForm::keyPressEvent(QKeyEvent *event)
{
    if (!ResultsWindowKey(event, this, m_list, [this](int row) { goToRow(row); }))
        QWidget::keyPressEvent(event);
}

// The form is shown before the check starts, because the progress dialog has it as parent. A form
// still there is used again and its list filled anew.
void ShowLinkCheckForm()
{
    if (PagesToCheck().isEmpty())
        return;
    QPointer<LinkCheckForm> &form = openForm();
    if (!form)
        form = new LinkCheckForm(program().frame.mainForm);
    form->show();
    form->raise();
    form->activateWindow();
    form->check();
}

void registerLinkCheckForm()
{
    RegisterCommands({
        {cmd::CheckLinks, &ShowLinkCheckForm},
    });
}
