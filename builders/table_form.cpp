/*
 * Runs the dialog that builds a whole table, with ten rows edited one at a time. Spin values are
 * kept as strings in m_table and m_rows and mirrored in labels, while texts, alignments and cells
 * live in the controls themselves. The controls of all ten rows exist at once as pages of stacks,
 * and showRow turns every registered stack to the same page. fields() reads everything into one
 * TableFields, from which OK makes a script for the document and View Table a page for the
 * browser.
 */
#include "builders/table_form.h"

#include "builders/builder_commands.h"
#include "builders/insertion.h"
#include "builders/lists.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/messages.h"
#include "core/settings.h"
#include "documents/document_services.h"
#include "platform/file_system.h"
#include "platform/program_start.h"
#include "platform/screen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The per-row arrays m_slots, m_rows and the rows of TableFields are indexed up to this count, and
// ItemUp, which steps the visible row, stops at 10 on its own. All of them must change together.
constexpr int kSlots = 10;

// Design lengths are in twips, 15 to a pixel.
constexpr int kTwips = 15;
// In pixels these come to 265, 161 and 69.
constexpr int kCaptionWidth = 3975 / kTwips;
constexpr int kTextWidth = 2415 / kTwips;
constexpr int kListHeight = 1035 / kTwips;

// Gives names such as Text2(0) for the first row: slots count from 0 here, while the user sees
// rows from 1.
QString slotName(const char *array, int slot)
{
    return QStringLiteral("%1(%2)").arg(QLatin1String(array)).arg(slot);
}

void showMessage(const QString &text)
{
    platform::messageBox(text, platform::Buttons::Ok, platform::Icon::None, MessageTitle);
}

// A value and its two arrows in `frame`; the value is any widget (a label,
// or the stack of one label per row).
void layOutSpin(QGroupBox *frame, QWidget *value, QToolButton *up, QToolButton *down)
{
    auto *h = new QHBoxLayout(frame);
    h->setSpacing(2);
    h->addWidget(value);
    auto *arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(up);
    arrows->addWidget(down);
    h->addLayout(arrows);
    h->addStretch();
}

} // namespace

TableForm::TableForm(QWidget *parent)
    : BuilderDialog(QStringLiteral("TableForm"), QStringLiteral("Custom Table"), parent)
{
    // Stays up until the constructor returns, which covers building ten sets of row controls.
    platform::screen::Hourglass busy;
    // The four build calls draw frame and arrow numbers from shared counters, so their order fixes
    // the object names. The table row takes the first four frames and the first eight arrows;
    // swapping calls would rename what follows.
    QHBoxLayout *tableRow = buildTableRow();
    QGroupBox *captionFrame = buildCaptionFrame();
    QGroupBox *editRowFrame = buildEditRowFrame();
    buildRowFrame();

    QPushButton *ok = makeButton(this, QStringLiteral("Command1(0)"), QStringLiteral("OK"));
    QPushButton *cancel = makeButton(this, QStringLiteral("Command1(1)"), QStringLiteral("Cancel"));
    QPushButton *help = makeHelpButton(this, QStringLiteral("Command1(2)"));
    QPushButton *view = makeButton(this, QStringLiteral("Command1(3)"), QStringLiteral("View Table"));
    connect(ok, &QPushButton::clicked, this, &TableForm::pressOk);
    connect(cancel, &QPushButton::clicked, this, &TableForm::reject);
    connect(view, &QPushButton::clicked, this, &TableForm::viewTable);

    auto *grid = new QGridLayout(this);
    grid->addLayout(tableRow, 0, 0, 1, 2);
    grid->addWidget(captionFrame, 1, 0);
    grid->addWidget(editRowFrame, 1, 1);
    grid->addWidget(m_rowFrame, 2, 0, 1, 2);
    auto *buttonColumn = new QVBoxLayout;
    buttonColumn->addWidget(ok);
    buttonColumn->addWidget(cancel);
    buttonColumn->addWidget(help);
    buttonColumn->addWidget(view);
    buttonColumn->addStretch();
    grid->addLayout(buttonColumn, 0, 2, 3, 1);

    m_caption->setFocus();

    m_caption->setFocus();
}

QGroupBox *TableForm::nextFrame(QWidget *parent, const QString &caption)
{
    return makeFrame(parent, QStringLiteral("Frame1(%1)").arg(m_frameCount++), caption);
}

// The two arrows get neighbouring numbers, the up arrow the lower one. The counter moves on only
// after makeSpin, so both names come from the same base.
BuilderDialog::Spin TableForm::nextSpin(QWidget *parent, std::function<void()> up, std::function<void()> down)
{
    const Spin s = makeSpin(parent, QStringLiteral("Button(%1)").arg(m_spinButtonCount),
                            QStringLiteral("Button(%1)").arg(m_spinButtonCount + 1), std::move(up), std::move(down));
    m_spinButtonCount += 2;
    return s;
}

QHBoxLayout *TableForm::buildTableRow()
{
    // The table.
    auto *tableRow = new QHBoxLayout;
    const char *const tableCaptions[4] = {"Table Width", "Border Width", "Cell Spacing", "Cell Padding"};
    for (int i = 0; i < 4; ++i) {
        const QString caption = QLatin1String(tableCaptions[i]);
        QGroupBox *f = nextFrame(this, caption);
        m_tableLabels[size_t(i)] = makeSpinValue(f, QStringLiteral("Label1(%1)").arg(i), QString(), caption, 40);
        // The loop index is cast to TableValue and also picks the label, so the captions above
        // must stand in the order of that enum. The value is captured by copy because the handlers
        // outlive the loop.
        const auto which = TableValue(i);
        const Spin s = nextSpin(
            f, [this, which] { stepTable(which, true); }, [this, which] { stepTable(which, false); });
        layOutSpin(f, m_tableLabels[size_t(i)], s.up, s.down);
        tableRow->addWidget(f);
    }
    return tableRow;
}

QGroupBox *TableForm::buildCaptionFrame()
{
    QGroupBox *captionFrame = nextFrame(this, QStringLiteral("Caption"));
    m_caption = new QLineEdit(captionFrame);
    m_caption->setObjectName(QStringLiteral("Text1"));
    m_caption->setAccessibleName(captionFrame->title());
    m_caption->setMinimumWidth(kCaptionWidth);
    (new QVBoxLayout(captionFrame))->addWidget(m_caption);
    return captionFrame;
}

QGroupBox *TableForm::buildEditRowFrame()
{
    QGroupBox *editRowFrame = nextFrame(this, QStringLiteral("Edit Row"));
    // Index 4 lies behind the four table values: this label shows the number of the visible row,
    // has no entry in m_table, and is rewritten by showRow.
    m_tableLabels[4] =
        makeSpinValue(editRowFrame, QStringLiteral("Label1(4)"), QStringLiteral("1"), editRowFrame->title(), 40);
    // At row 1 or 10 the step gives the same row back, and showRow then returns without doing
    // anything.
    const Spin s = nextSpin(
        editRowFrame, [this] { showRow(ItemUp(m_row)); }, [this] { showRow(ItemDown(m_row)); });
    layOutSpin(editRowFrame, m_tableLabels[4], s.up, s.down);
    return editRowFrame;
}

void TableForm::buildRowFrame()
{
    // The row slots: every place of the row frame is a stack holding that
    // control of all ten rows, and the visible row picks the same page in
    // all of them.
    m_rowFrame = nextFrame(this, QStringLiteral("Row 1"));
    auto *rowAlign = new QHBoxLayout;
    rowAlign->addWidget(alignmentFrame(m_rowFrame, 0, false));
    rowAlign->addWidget(alignmentFrame(m_rowFrame, 1, true));
    rowAlign->addStretch();

    QGroupBox *heading = buildHeadingFrame();
    QGroupBox *data = buildDataFrame();
    auto *rowLayout = new QGridLayout(m_rowFrame);
    rowLayout->addLayout(rowAlign, 0, 0, 1, 2);
    rowLayout->addWidget(heading, 1, 0);
    rowLayout->addWidget(data, 1, 1);
}

// The index tells whose alignment it is: 0 and 1 belong to the row, 2 and 3 to the heading, 4 and
// 5 to the data, with the even ones horizontal. fields() reads the boxes back by these numbers.
// Object names use index + 1, so index 2 in the first row is Combo3(0).
QGroupBox *TableForm::alignmentFrame(QWidget *parent, int index, bool isVertical)
{
    const QString caption = isVertical ? QStringLiteral("Vertical Alignment") : QStringLiteral("Horizontal Alignment");
    QGroupBox *f = nextFrame(parent, caption);
    QStackedWidget *stack = rowStack(f);
    const QStringList entries = isVertical ? VerticalAlignments() : HorizontalAlignments();
    for (int i = 0; i < kSlots; ++i) {
        auto *c = new QComboBox(stack);
        c->setObjectName(QStringLiteral("Combo%1(%2)").arg(index + 1).arg(i));
        c->setAccessibleName(caption);
        c->addItems(entries);
        // Filling an empty combo box selects its first entry. Undoing that leaves the current text
        // empty, so a row the user has not touched reports no alignment.
        c->setCurrentIndex(-1);
        stack->addWidget(c);
        m_slots[size_t(i)].combo[index] = c;
    }
    (new QVBoxLayout(f))->addWidget(stack);
    return f;
}

// Only the value labels are stacked, one per row; all ten share a single pair of arrows. This
// works because stepRow looks up the visible row when an arrow is pressed.
QGroupBox *TableForm::rowSpinFrame(QWidget *parent, RowValue which, const char *label, const QString &caption)
{
    QGroupBox *f = nextFrame(parent, caption);
    QStackedWidget *stack = rowStack(f);
    for (int i = 0; i < kSlots; ++i) {
        QLabel *l = makeSpinValue(stack, slotName(label, i), QString(), caption, 40);
        stack->addWidget(l);
        m_slots[size_t(i)].spins[int(which)] = l;
    }
    const Spin s = nextSpin(
        f, [this, which] { stepRow(which, true); }, [this, which] { stepRow(which, false); });
    layOutSpin(f, stack, s.up, s.down);
    return f;
}

QGroupBox *TableForm::buildHeadingFrame()
{
    QGroupBox *heading = nextFrame(m_rowFrame, QStringLiteral("Heading"));
    QGroupBox *headingText = nextFrame(heading, QStringLiteral("Heading Text"));
    QStackedWidget *stack = rowStack(headingText);
    for (int i = 0; i < kSlots; ++i) {
        auto *e = new QLineEdit(stack);
        e->setObjectName(slotName("Text2", i));
        e->setAccessibleName(headingText->title());
        e->setMinimumWidth(kTextWidth);
        stack->addWidget(e);
        m_slots[size_t(i)].heading = e;
    }
    (new QVBoxLayout(headingText))->addWidget(stack);
    auto *headingGrid = new QGridLayout(heading);
    headingGrid->addWidget(headingText, 0, 0, 1, 2);
    headingGrid->addWidget(alignmentFrame(heading, 2, false), 1, 0);
    headingGrid->addWidget(alignmentFrame(heading, 3, true), 1, 1);
    headingGrid->addWidget(rowSpinFrame(heading, RowValue::HeadRowSpan, "Label2", QStringLiteral("Span Rows")), 2, 0);
    headingGrid->addWidget(rowSpinFrame(heading, RowValue::HeadColSpan, "Label3", QStringLiteral("Span Columns")), 2,
                           1);
    headingGrid->addWidget(rowSpinFrame(heading, RowValue::HeadWidth, "Label4", QStringLiteral("Column Width")), 3, 0);
    // The empty row below the controls takes up spare height, so the heading's controls stay
    // together at the top when the data side is taller.
    headingGrid->setRowStretch(4, 1);
    return heading;
}

QGroupBox *TableForm::buildDataFrame()
{
    QGroupBox *data = nextFrame(m_rowFrame, QStringLiteral("Data"));
    // Entry boxes and cell lists are two stacks, so that the single Add button can stand beside
    // the entry with the list below both. showRow keeps the two on the same row.
    QStackedWidget *entries = rowStack(data);
    QStackedWidget *lists = rowStack(data);
    for (int i = 0; i < kSlots; ++i) {
        auto *e = new QLineEdit(entries);
        e->setObjectName(slotName("Text3", i));
        e->setAccessibleName(QStringLiteral("Data"));
        e->setMinimumWidth(kTextWidth);
        entries->addWidget(e);
        m_slots[size_t(i)].entry = e;
        // Return and the Add button lead to the same handler. All ten boxes can share it, since a
        // box on a hidden page cannot have the focus.
        connect(e, &QLineEdit::returnPressed, this, &TableForm::addCell);
        auto *l = new QListWidget(lists);
        l->setObjectName(slotName("List1", i));
        l->setAccessibleName(QStringLiteral("Data"));
        l->setFixedHeight(kListHeight);
        lists->addWidget(l);
        m_slots[size_t(i)].cells = l;
    }
    QPushButton *add = makeButton(data, QStringLiteral("Command1(4)"), QStringLiteral("Add"));
    connect(add, &QPushButton::clicked, this, &TableForm::addCell);
    auto *dataGrid = new QGridLayout(data);
    auto *entryRow = new QHBoxLayout;
    entryRow->addWidget(entries, 1);
    entryRow->addWidget(add);
    dataGrid->addLayout(entryRow, 0, 0, 1, 2);
    dataGrid->addWidget(lists, 1, 0, 1, 2);
    dataGrid->addWidget(alignmentFrame(data, 4, false), 2, 0);
    dataGrid->addWidget(alignmentFrame(data, 5, true), 2, 1);
    dataGrid->addWidget(rowSpinFrame(data, RowValue::DataRowSpan, "Label5", QStringLiteral("Span Rows")), 3, 0);
    dataGrid->addWidget(rowSpinFrame(data, RowValue::DataColSpan, "Label6", QStringLiteral("Span Colunms")), 3, 1);
    return data;
}

// Registering the stack here is what lets showRow turn it; one made in another way would stay on
// its first page. Callers must add pages in row order, as page 0 stands for row 1.
QStackedWidget *TableForm::rowStack(QWidget *parent)
{
    auto *stack = new QStackedWidget(parent);
    m_stacks.append(stack);
    return stack;
}

// Reads all ten rows, not just the visible one. Spin values come from m_table and m_rows rather
// than from the labels, which only display them.
TableFields TableForm::fields() const
{
    TableFields f;
    f.width = m_table[int(TableValue::Width)];
    f.border = m_table[int(TableValue::Border)];
    f.spacing = m_table[int(TableValue::Spacing)];
    f.padding = m_table[int(TableValue::Padding)];
    f.caption = m_caption->text();
    for (int i = 0; i < kSlots; ++i) {
        const RowControls &c = m_slots[size_t(i)];
        const std::array<QString, 5> &spins = m_rows[size_t(i)];
        TableRow &r = f.rows[size_t(i)];
        r.align = c.combo[0]->currentText();
        r.valign = c.combo[1]->currentText();
        r.heading = c.heading->text();
        r.headAlign = c.combo[2]->currentText();
        r.headValign = c.combo[3]->currentText();
        r.headRowSpan = spins[int(RowValue::HeadRowSpan)];
        r.headColSpan = spins[int(RowValue::HeadColSpan)];
        r.headWidth = spins[int(RowValue::HeadWidth)];
        for (int n = 0; n < c.cells->count(); ++n)
            r.cells.append(c.cells->item(n)->text());
        r.dataAlign = c.combo[4]->currentText();
        r.dataValign = c.combo[5]->currentText();
        r.dataRowSpan = spins[int(RowValue::DataRowSpan)];
        r.dataColSpan = spins[int(RowValue::DataColSpan)];
    }
    return f;
}

// The value is a reference into m_table, so the assignment stores the new step before the label
// shows it. Width has a range of its own, and the other three values share TableCountSpin.
void TableForm::stepTable(TableValue which, bool up)
{
    const BlankSpin range = which == TableValue::Width ? PercentSpin : TableCountSpin;
    QString &value = m_table[size_t(which)];
    value = up ? BlankSpinUp(range, value) : BlankSpinDown(range, value);
    m_tableLabels[size_t(which)]->setText(value);
}

void TableForm::stepRow(RowValue which, bool up)
{
    // The heading's column width is the one percentage here; the four span values share SpanSpin.
    const BlankSpin range = which == RowValue::HeadWidth ? PercentSpin : SpanSpin;
    const size_t slot = size_t(m_row - 1);
    QString &value = m_rows[slot][size_t(which)];
    value = up ? BlankSpinUp(range, value) : BlankSpinDown(range, value);
    m_slots[slot].spins[int(which)]->setText(value);
}

void TableForm::showRow(int row)
{
    // Keeps m_row within 1 to 10, on which stepRow and addCell rely when they use m_row - 1 as an
    // index.
    row = std::clamp(row, 1, kSlots);
    if (row == m_row)
        return;
    m_row = row;
    m_tableLabels[4]->setText(QString::number(row));
    m_rowFrame->setTitle(QStringLiteral("Row %1").arg(row));
    // The accessible name is set separately because a new title does not change it, and a screen
    // reader would go on announcing the former row.
    m_rowFrame->setAccessibleName(m_rowFrame->title());
    for (QStackedWidget *stack : std::as_const(m_stacks))
        stack->setCurrentIndex(row - 1);
}

void TableForm::addCell()
{
    const RowControls &c = m_slots[size_t(m_row - 1)];
    // Only a truly empty entry is turned away; a single space counts as text and makes a cell.
    if (c.entry->text().isEmpty())
        return;
    // The text must reach the list before the box is cleared. The focus then returns to the box,
    // so several cells can be typed one after the other.
    c.cells->addItem(c.entry->text());
    c.cells->scrollToBottom();
    c.entry->clear();
    c.entry->setFocus();
}

void TableForm::pressOk()
{
    QString script;
    {
        // The inner block ends the hourglass once the script is made, before insertAndClose takes
        // over. The closure below holds a copy of the script and needs nothing more from the form.
        platform::screen::Hourglass busy;
        script = TableScript(fields());
    }
    insertAndClose([script] { TypeKeys(script); });
}

void TableForm::viewTable()
{
    runKeepingLock([this] {
        // One fixed file name in the program directory serves every view. The form is only read,
        // so the user can go on editing afterwards.
        const QString file = ProgramFile(QStringLiteral("table.htm"));
        {
            platform::screen::Hourglass busy;
            platform::fs::writeOwnFile(file, (TablePreviewPage(fields()) + QStringLiteral("\r\n")).toUtf8());
        }
        // The browser is looked up after the page is written, so table.htm is produced even when
        // no browser is set and only a message follows.
        const QString browser = GetIni(ini::Paths, ini::Browser);
        if (browser.isEmpty()) {
            showMessage(NoBrowserMessage);
            return;
        }
        // A failed start arrives as an exception. RunError is turned into a message here, so the
        // form stays open and usable; other exceptions pass on to the caller.
        try {
            platform::startProgram(browser, file);
        } catch (const platform::RunError &) {
            showMessage(BrowserRunningMessage);
        }
    });
}

void ShowTableForm()
{
    BuilderDialog::open<TableForm>();
}

// Ties the CustomTable command to the form; it has to run before that command can open the dialog.
void registerTableForm()
{
    RegisterCommands({
        {cmd::CustomTable, &ShowTableForm},
    });
}
