#include "documents/html_check_form.h"

#include "core/command_names.h"
#include "core/commands.h"
#include "core/program.h"
#include "documents/document_commands.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "documents/text_box.h"
#include "documents/tool_window.h"
#include "platform/screen.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMainWindow>
#include <QMdiArea>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimer>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

constexpr char Caption[] = "Check HTML";

enum Column { LineColumn, ColumnColumn, LevelColumn, MessageColumn };

// The page as tidy reads it: the text box's paragraphs one a line.
QString pageText(const QTextDocument *document)
{
    QString text = document->toRawText();
    text.replace(QChar::ParagraphSeparator, QLatin1Char('\n'));
    return text;
}

QPointer<HtmlCheckForm> &openForm()
{
    static QPointer<HtmlCheckForm> form;
    return form;
}

} // namespace

HtmlCheckForm::HtmlCheckForm(QWidget *parent)
    : QWidget(parent, ToolWindowFlags), m_summary(new QLabel(this)), m_list(new QTreeWidget(this)),
      m_again(new QPushButton(QStringLiteral("Check &Again"), this)),
      m_close(new QPushButton(QStringLiteral("&Close"), this))
{
    setObjectName(QStringLiteral("HtmlCheckForm"));
    setWindowTitle(QLatin1String(Caption));
    setAttribute(Qt::WA_DeleteOnClose);

    m_summary->setObjectName(QStringLiteral("Label1"));
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setAccessibleName(QStringLiteral("Findings"));
    m_list->setRootIsDecorated(false);
    m_list->setUniformRowHeights(true);
    m_list->setAllColumnsShowFocus(true);
    m_list->setHeaderLabels(
        {QStringLiteral("Line"), QStringLiteral("Column"), QStringLiteral("Level"), QStringLiteral("Message")});
    m_list->header()->setStretchLastSection(true);
    for (int column : {LineColumn, ColumnColumn, LevelColumn})
        m_list->header()->setSectionResizeMode(column, QHeaderView::ResizeToContents);
    m_summary->setBuddy(m_list);
    m_again->setObjectName(QStringLiteral("Command1(0)"));
    m_again->setAccessibleName(QStringLiteral("Check Again"));
    m_close->setObjectName(QStringLiteral("Command1(1)"));
    m_close->setAccessibleName(QStringLiteral("Close"));

    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_again);
    buttons->addWidget(m_close);
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_summary);
    layout->addWidget(m_list, 1);
    layout->addLayout(buttons);
    resize(640, 280);

    connect(m_again, &QPushButton::clicked, this, &HtmlCheckForm::checkAgain);
    connect(m_close, &QPushButton::clicked, this, &QWidget::close);
    connect(m_list, &QTreeWidget::itemActivated, this,
            [this](QTreeWidgetItem *item) { goToRow(m_list->indexOfTopLevelItem(item)); });
}

void HtmlCheckForm::check(DocumentWindow *doc)
{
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
        result = CheckHtml(pageText(document));
    }
    for (const HtmlFinding &f : result.findings) {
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
    const TextRange tag = TagAround(pageText(box->document()), at);
    QTextCursor c(box->document());
    c.setPosition(tag.start);
    c.setPosition(tag.end, QTextCursor::KeepAnchor);
    box->setTextCursor(c);
    box->ensureCursorVisible();
    box->setFocus();
}

void HtmlCheckForm::checkAgain()
{
    check(m_page ? m_page.data() : CurrentDocument());
}

void HtmlCheckForm::schedulePlaceRefresh()
{
    if (m_refreshPending)
        return;
    m_refreshPending = true;
    QTimer::singleShot(0, this, &HtmlCheckForm::refreshPlaces);
}

void HtmlCheckForm::refreshPlaces()
{
    m_refreshPending = false;
    for (int row = 0; row < m_places.size() && row < m_list->topLevelItemCount(); ++row) {
        const QPair<int, int> place = rowPlace(row);
        QTreeWidgetItem *item = m_list->topLevelItem(row);
        item->setText(LineColumn, QString::number(place.first));
        item->setText(ColumnColumn, QString::number(place.second));
    }
}

void HtmlCheckForm::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && m_list->currentItem()) {
        goToRow(m_list->indexOfTopLevelItem(m_list->currentItem()));
        return;
    }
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
