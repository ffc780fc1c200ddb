/*
 * Runs the HTML check over a document window's text and lists the findings as rows that lead back
 * into the page. A check turns each finding's line and column into a text cursor, kept in the same
 * order as the rows, so a row number finds both. Edits to the page move those cursors, and a
 * deferred refresh then rewrites the numbers shown. Activating a row goes the other way, from its
 * cursor to a selection in the text box.
 */
#include "documents/html_check_form.h"

#include "core/command_names.h"
#include "core/commands.h"
#include "core/program.h"
#include "documents/document_commands.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/results_window.h"
#include "documents/text_box.h"
#include "documents/tool_window.h"
#include "platform/screen.h"

#include <QHeaderView>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>

namespace {

constexpr char Caption[] = "Check HTML";

// The order must match the header labels passed in the constructor.
enum Column { LineColumn, ColumnColumn, LevelColumn, MessageColumn };

// A QPointer does not own the form and turns null when the form is destroyed, so the next command
// builds a new one.
QPointer<HtmlCheckForm> &openForm()
{
    static QPointer<HtmlCheckForm> form;
    return form;
}

} // namespace

HtmlCheckForm::HtmlCheckForm(QWidget *parent) : QWidget(parent, ToolWindowFlags)
{
    const ResultsWindow w = BuildResultsWindow(
        this, QStringLiteral("HtmlCheckForm"), QLatin1String(Caption), QStringLiteral("Findings"),
        {QStringLiteral("Line"), QStringLiteral("Column"), QStringLiteral("Level"), QStringLiteral("Message")});
    m_summary = w.summary;
    m_list = w.list;
    for (int column : {LineColumn, ColumnColumn, LevelColumn})
        m_list->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    connect(w.again, &QPushButton::clicked, this, &HtmlCheckForm::checkAgain);
    connect(m_list, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { goToRow(m_list->indexOfTopLevelItem(item)); });
}

void HtmlCheckForm::check(DocumentWindow *doc)
{
    // Without this, edits to the former page would go on scheduling refreshes, and checking the
    // same page again would connect it twice.
    if (m_page)
        disconnect(m_page->textBox()->document(), nullptr, this, nullptr);
    m_page = doc;
    m_places.clear();
    m_list->clear();
    if (!doc)
        return;
    QTextDocument *document = doc->textBox()->document();
    connect(document, &QTextDocument::contentsChange, this, &HtmlCheckForm::schedulePlaceRefresh);
    connect(doc, &QObject::destroyed, this,
            [this] { m_summary->setText(QStringLiteral("The page has been closed.")); });

    HtmlCheck result;
    {
        platform::screen::Hourglass busy;
        result = CheckHtml(DocumentText(document));
    }
    for (const HtmlFinding &f : result.findings) {
        // Block numbers start at 0 and finding lines at 1. A line past the last block gives an
        // invalid block, and the place falls back to the end of the document.
        const QTextBlock block = document->findBlockByNumber(f.line - 1);
        QTextCursor place(document);
        if (block.isValid())
            place.setPosition(block.position() + ColumnToIndex(block.text(), f.column));
        else
            place.movePosition(QTextCursor::End);
        m_places.append(place);
    }
    for (const HtmlFinding &f : result.findings)
        new QTreeWidgetItem(m_list,
                            {QString::number(f.line), QString::number(f.column), FindingLevelWord(f.level), f.message});
    // This row's index equals m_places.size(), so the bounds checks in goToRow and rowPlace turn
    // it away.
    if (result.notShown > 0)
        new QTreeWidgetItem(m_list, {QString(), QString(), QString(), MoreFindingsText(result.notShown)});

    QString summary = result.findings.isEmpty() ? QStringLiteral("No problems found in %1.")
                                                : QStringLiteral("Problems found in %1:");
    summary = summary.arg(doc->windowTitle());
    if (result.doctypeAssumed)
        summary += QStringLiteral(" The page has no DOCTYPE, so it was checked as HTML 4.01 Transitional.");
    m_summary->setText(summary);
    if (m_list->topLevelItemCount() > 0)
        m_list->setCurrentItem(m_list->topLevelItem(0));
    m_list->setFocus();
}

QPair<int, int> HtmlCheckForm::rowPlace(int row) const
{
    if (row < 0 || row >= m_places.size())
        return {0, 0};
    const QTextCursor &place = m_places.at(row);
    const QTextBlock block = place.block();
    const QString line = block.text();
    const int index = place.position() - block.position();
    int column = 1;
    for (int i = 0; i < index && i < line.size(); ++i) {
        // A surrogate pair counts as one column: with "a", an emoji and "b", index 3 passes "a"
        // and the pair's first half, skips its second half, and gives column 3.
        if (!(line.at(i).isLowSurrogate() && i > 0 && line.at(i - 1).isHighSurrogate()))
            ++column;
    }
    return {block.blockNumber() + 1, column};
}

void HtmlCheckForm::goToRow(int row)
{
    if (!m_page || row < 0 || row >= m_places.size())
        return;
    if (QMdiArea *mdi = program().frame.mdi; mdi && mdi->subWindowList().contains(m_page.data()))
        mdi->setActiveSubWindow(m_page);
    TextBox *box = m_page->textBox();
    const int at = m_places.at(row).position();
    // The text is read afresh because edits may have moved the tag. The offsets serve directly as
    // document positions; an empty range leaves just a caret.
    const TextRange tag = TagAround(DocumentText(box->document()), at);
    QTextCursor c(box->document());
    c.setPosition(tag.start);
    c.setPosition(tag.end, QTextCursor::KeepAnchor);
    box->setTextCursor(c);
    box->ensureCursorVisible();
    box->setFocus();
}

void HtmlCheckForm::checkAgain()
{
    // m_page is null once its window is destroyed, and the current document is checked instead.
    check(m_page ? m_page.data() : CurrentDocument());
}

void HtmlCheckForm::schedulePlaceRefresh()
{
    if (m_refreshPending)
        return;
    // Several edits before the event loop runs again share one refresh.
    m_refreshPending = true;
    QTimer::singleShot(0, this, &HtmlCheckForm::refreshPlaces);
}

void HtmlCheckForm::refreshPlaces()
{
    m_refreshPending = false;
    // The list can hold one row more than there are places, so both bounds are tested.
    for (int row = 0; row < m_places.size() && row < m_list->topLevelItemCount(); ++row) {
        const QPair<int, int> place = rowPlace(row);
        QTreeWidgetItem *item = m_list->topLevelItem(row);
        item->setText(LineColumn, QString::number(place.first));
        item->setText(ColumnColumn, QString::number(place.second));
    }
}

void HtmlCheckForm::keyPressEvent(QKeyEvent *event)
{
    if (!ResultsWindowKey(event, this, m_list, [this](int row) { goToRow(row); }))
        QWidget::keyPressEvent(event);
}

void ShowHtmlCheckForm()
{
    DocumentWindow *doc = CurrentDocument();
    if (!doc)
        return;
    QPointer<HtmlCheckForm> &form = openForm();
    if (!form)
        form = new HtmlCheckForm(program().frame.mainForm);
    form->check(doc);
    form->show();
    form->raise();
    form->activateWindow();
}

void registerHtmlCheckForm()
{
    RegisterCommands({
        {cmd::CheckHtml, &ShowHtmlCheckForm},
    });
}
