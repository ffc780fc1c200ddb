/*
 * Lets the user fill a ready-made table layout cell by cell and turns the result into a script
 * that is typed into the document. The constructor builds the widgets, then chooseTemplate lays
 * out the numbered cell panels and showTab picks the visible settings. A panel only reports
 * clicks, keys and mouse moves; the dialog owns the cell contents in m_fields and calls showCell
 * after changing one. Two indices hold the state of the moment: m_current is the cell being edited
 * and m_dragSource the cell being dragged. Caption and colour live in their widgets until fields()
 * joins them to m_fields, and pressOk builds the script from that.
 */
#include "builders/table_template_form.h"

#include "builders/builder_commands.h"
#include "builders/colour_picker.h"
#include "builders/image_form.h"
#include "builders/insertion.h"
#include "builders/url_form.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/dialog_mode.h"
#include "core/messages.h"
#include "core/program.h"
#include "documents/document_services.h"
#include "platform/accessibility.h"
#include "platform/screen.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Applies to text typed by hand. chooseContentType lifts it for a builder's element, and
// restoreTypingLimit brings it back.
constexpr int kCellTextLength = 100;
constexpr int kCaptionLength = 50;
constexpr int kValueShownMs = 5000;
// The editor opens this far below the top of the cell clicked.
constexpr int kEditorDrop = TwipsToPixels(915);
// Room above the cells for the frame's caption.
constexpr int kGridTop = 10;
// kGridTop is part of the height because chooseTemplate moves the cells down by the same amount;
// change one and the lowest cells could run past the frame.
constexpr QSize kGridSize(TwipsToPixels(6450), TwipsToPixels(4290) + kGridTop + 14);

const QColor kHeadingColour(255, 255, 0);
const QColor kCellColour(255, 255, 255);

// The drop target that stands for the bin.
constexpr int kBin = TemplateCellCount;

// Auto-fill has to be switched on, since a child widget otherwise lets its parent show through and
// the Window colour would not be seen. The text is set to black so that it stays readable on these
// fixed light colours under a dark theme.
void fill(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    p.setColor(QPalette::WindowText, Qt::black);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

QPixmap binPicture()
{
    QPixmap pixmap(32, 32);
    // A new pixmap starts with undefined pixels, so it is cleared before anything is drawn.
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(QColor(60, 60, 60), 1.5));
    p.setBrush(QColor(170, 170, 170));
    QPainterPath body;
    body.moveTo(8, 9);
    body.lineTo(24, 9);
    body.lineTo(22, 29);
    body.lineTo(10, 29);
    body.closeSubpath();
    p.drawPath(body);
    p.drawRect(QRectF(6, 5.5, 20, 3));
    p.drawRect(QRectF(13, 3, 6, 2.5));
    for (qreal x : {12.5, 16.0, 19.5})
        p.drawLine(QPointF(x, 12), QPointF(x, 26));
    return pixmap;
}

// A clickable tab label; Space or Enter choose it from the keyboard too.
class TabLabel : public QLabel {
public:
    TabLabel(const QString &text, QWidget *parent, std::function<void()> chosen)
        : QLabel(text, parent), m_chosen(std::move(chosen))
    {
        setAccessibleName(text);
        setFocusPolicy(Qt::TabFocus);
        setAlignment(Qt::AlignCenter);
        setContentsMargins(10, 2, 10, 2);
    }

protected:
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        // The release must fall inside the label, so a press can still be given up by moving off
        // it before letting go.
        if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
            m_chosen();
    }
    void keyPressEvent(QKeyEvent *event) override
    {
        // Other keys go on to QLabel, which leaves them unhandled, so that Escape, for one, still
        // reaches the dialog.
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            m_chosen();
        else
            QLabel::keyPressEvent(event);
    }

private:
    std::function<void()> m_chosen;
};

} // namespace

// The tab strip: the four tab labels over the picture of the active tab.
class TemplateTabStrip : public QWidget {
public:
    explicit TemplateTabStrip(QWidget *parent) : QWidget(parent)
    {
        setObjectName(QStringLiteral("Picture1(0)"));
        setAccessibleName(QStringLiteral("Tabs"));
        auto *row = new QHBoxLayout(this);
        row->setContentsMargins(8, 4, 8, 0);
        row->setSpacing(8);
        m_row = row;
    }
    // The order of the calls gives each label its index, and setActive and paintEvent use that
    // index. buildSettings adds the labels in TemplateTab order, so index and tab value must stay
    // equal. Labels are expected to be children of the strip already.
    void addTab(QLabel *label)
    {
        m_row->addWidget(label);
        m_labels.append(label);
    }
    // Comes after the last addTab: the stretch pushes the labels to the left, and a label added
    // later would land on its far side.
    void finish() { m_row->addStretch(); }
    // Bold text can change a label's width, and the layout then moves its neighbours. paintEvent
    // reads the geometry afresh each time, so the drawn tabs follow without positions being stored
    // here.
    void setActive(int tab)
    {
        m_active = tab;
        for (int i = 0; i < m_labels.size(); ++i) {
            QFont f = m_labels.at(i)->font();
            f.setBold(i == tab);
            m_labels.at(i)->setFont(f);
        }
        update();
    }

protected:
    // Draws the tab shapes behind the labels, which are child widgets and so paint on top. The
    // active tab starts two pixels higher than the rest and has the window colour, which makes it
    // look joined to the page below.
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        const QPalette &pal = palette();
        const int base = height() - 1;
        for (int i = 0; i < m_labels.size(); ++i) {
            const bool active = i == m_active;
            QRect r = m_labels.at(i)->geometry().adjusted(-5, active ? -3 : -1, 5, 0);
            r.setBottom(base);
            p.setPen(pal.color(QPalette::Dark));
            p.setBrush(active ? pal.color(QPalette::Window) : pal.color(QPalette::Button).darker(110));
            // The shape is drawn four pixels past the bottom edge so that its lower rounded
            // corners are clipped. With a strip 28 high, base is 27 and the rectangle ends at 31,
            // leaving straight sides down to the edge.
            p.drawRoundedRect(r.adjusted(0, 0, 0, 4), 3, 3);
        }
        p.setPen(pal.color(QPalette::Dark));
        // The base line is left open beneath the active tab. An index outside the list gets an
        // unbroken line instead.
        if (m_active >= 0 && m_active < m_labels.size()) {
            const QRect a = m_labels.at(m_active)->geometry().adjusted(-5, 0, 5, 0);
            p.drawLine(0, base, a.left(), base);
            p.drawLine(a.right(), base, width(), base);
        } else {
            p.drawLine(0, base, width(), base);
        }
    }

private:
    QHBoxLayout *m_row;
    QList<QLabel *> m_labels;
    int m_active = 0;
};

// One cell of the grid: shows its content, opens the editor on a click and
// drags its content when the mouse moves with the button held.
class TemplateCellPanel : public QLabel {
public:
    // The number serves as the index into the dialog's m_cells and m_fields.cells alike, so it
    // must match the panel's position in m_cells.
    TemplateCellPanel(TableTemplateForm *form, int number, QWidget *parent)
        : QLabel(parent), m_form(form), m_number(number)
    {
        setObjectName(QStringLiteral("Panel1(%1)").arg(number));
        setAccessibleName(QStringLiteral("Cell %1").arg(number));
        // Contents are HTML source: shown as typed, never rendered.
        setTextFormat(Qt::PlainText);
        setFrameShape(QFrame::Panel);
        setFrameShadow(QFrame::Sunken);
        setIndent(3);
        fill(this, kCellColour);
        // Tab reaches the cells shown; Enter or Space opens the editor.
        setFocusPolicy(Qt::TabFocus);
    }

protected:
    void keyPressEvent(QKeyEvent *event) override
    {
        if (event->key() == Qt::Key_Space || event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
            m_form->editCell(m_number);
        else if (event->key() == Qt::Key_Delete)
            m_form->emptyCell(m_number); // what the bin does with the mouse
        else
            QLabel::keyPressEvent(event);
    }
    void paintEvent(QPaintEvent *event) override
    {
        QLabel::paintEvent(event);
        if (!hasFocus())
            return;
        // Drawn after the label so that the dots lie over its background. drawRect covers one
        // pixel more than the rectangle's size, hence -4 against 3: in a cell 100 wide the outline
        // runs from 3 to 96, three pixels in from both sides.
        QPainter p(this);
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(rect().adjusted(3, 3, -4, -4));
    }
    // A press decides nothing yet. It becomes a drag in mouseMoveEvent once the pointer has gone
    // far enough, or a click in mouseReleaseEvent if it has not.
    void mousePressEvent(QMouseEvent *event) override
    {
        if (event->button() == Qt::LeftButton) {
            m_pressed = true;
            m_pressAt = event->position().toPoint();
        }
    }
    void mouseMoveEvent(QMouseEvent *event) override
    {
        // Qt keeps sending moves to the widget that was pressed, even when the pointer is outside
        // it. The source cell therefore steers the whole drag, over other cells and the bin too,
        // and has to pass on global positions.
        if (m_form->dragging()) {
            m_form->dragMoved(event->globalPosition().toPoint());
            return;
        }
        if (!m_pressed || !(event->buttons() & Qt::LeftButton))
            return;
        if ((event->position().toPoint() - m_pressAt).manhattanLength() < QApplication::startDragDistance())
            return;
        // Past the drag distance it is no click any more, whether or not
        // there is content to drag.
        m_pressed = false;
        // The result can be ignored: if beginDrag refuses, m_pressed is already false, so the rest
        // of the movement and the release do nothing.
        m_form->beginDrag(m_number, event->globalPosition().toPoint());
    }
    void mouseReleaseEvent(QMouseEvent *event) override
    {
        if (event->button() != Qt::LeftButton)
            return;
        // A release ends a drag, opens the editor or does nothing. It does nothing after a drag
        // was cancelled with Escape, because m_pressed was cleared when the drag began, so the
        // cancelled drag does not turn into a click.
        if (m_form->dragging()) {
            m_form->endDrag(event->globalPosition().toPoint());
        } else if (m_pressed) {
            m_pressed = false;
            m_form->editCell(m_number);
        }
    }

private:
    TableTemplateForm *m_form;
    int m_number;
    bool m_pressed = false;
    QPoint m_pressAt;
};

// The order matters: chooseTemplate needs the cells and the list, and showTab needs the strip and
// the page. The list is connected only after the first chooseTemplate call, so filling it and
// setting up template 0 cause no extra run through the signal.
TableTemplateForm::TableTemplateForm(QWidget *parent)
    : BuilderDialog(QStringLiteral("TableTemplate"), QStringLiteral("Table Templates"), parent)
{
    platform::screen::Hourglass busy;
    buildGrid();
    QVBoxLayout *right = buildSideColumn();
    buildValueFrame();
    QGroupBox *settings = buildSettings();
    buildCellEditor();

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_grid, 0, 0, Qt::AlignTop);
    grid->addLayout(right, 0, 1);
    grid->addWidget(settings, 1, 0, 1, 2);

    chooseTemplate(0);
    connect(m_templates, &QComboBox::currentIndexChanged, this, &TableTemplateForm::chooseTemplate);
    showTab(TemplateTab::Caption);
}

// Creates the panels once, hidden and without a place. chooseTemplate later positions and shows
// those its template uses, so panels are reused and never rebuilt when the template changes.
void TableTemplateForm::buildGrid()
{
    // The grid.
    m_grid = makeFrame(this, QStringLiteral("Frame1(0)"), QString());
    m_grid->setFixedSize(kGridSize);
    for (int n = 0; n < TemplateCellCount; ++n) {
        m_cells[size_t(n)] = new TemplateCellPanel(this, n, m_grid);
        m_cells[size_t(n)]->hide();
    }
}

// The returned layout has no parent until the constructor adds it to the dialog's grid; the
// widgets in it are already owned by the dialog.
QVBoxLayout *TableTemplateForm::buildSideColumn()
{
    // The template list, the table settings, the bin and the buttons.
    QGroupBox *templatesFrame = makeFrame(this, QStringLiteral("Frame1(3)"), QStringLiteral("Templates"));
    m_templates = new QComboBox(templatesFrame);
    m_templates->setObjectName(QStringLiteral("Combo1(1)"));
    m_templates->setAccessibleName(templatesFrame->title());
    m_templates->addItems(TemplateNames());
    (new QVBoxLayout(templatesFrame))->addWidget(m_templates);

    auto *right = new QVBoxLayout;
    right->addWidget(templatesFrame);
    // The four arrays run in step with the loop index. For i = 0 they give Table Width, 0 to 100
    // in steps of 10, with TemplateSetting(4) as the setting. The offset of 4 must agree with
    // settingMoved, which subtracts it again to find the bar.
    const char *const captions[4] = {"Table Width", "Border Width", "Cell Spacing", "Cell Padding"};
    const int maxima[4] = {100, 10, 25, 25};
    const int singles[4] = {10, 1, 1, 1};
    const int pages[4] = {10, 2, 5, 5};
    for (int i = 0; i < 4; ++i) {
        const auto setting = TemplateSetting(i + 4);
        const QString caption = QLatin1String(captions[i]);
        QGroupBox *f = makeFrame(this, QStringLiteral("Frame1(%1)").arg(i + 4), caption);
        auto *bar = new QScrollBar(Qt::Horizontal, f);
        bar->setObjectName(QStringLiteral("HScroll1(%1)").arg(i + 4));
        bar->setAccessibleName(caption);
        bar->setRange(0, maxima[i]);
        bar->setSingleStep(singles[i]);
        bar->setPageStep(pages[i]);
        bar->setFixedWidth(110);
        // Reached with Tab and moved with the arrow keys, Right and Up
        // adding (a scroll bar turns the keys round by default).
        bar->setFocusPolicy(Qt::TabFocus);
        bar->setInvertedControls(false);
        connect(bar, &QScrollBar::valueChanged, this, [this, setting](int value) { settingMoved(setting, value); });
        auto *h = new QHBoxLayout(f);
        h->addWidget(bar);
        // Room for the value frame beside the bar.
        h->addSpacing(66);
        m_bars[size_t(i)] = bar;
        m_barFrames[size_t(i)] = f;
        right->addWidget(f);
    }
    m_bin = new QLabel(this);
    m_bin->setObjectName(QStringLiteral("Picture1(1)"));
    m_bin->setAccessibleName(QStringLiteral("Bin"));
    m_bin->setToolTip(QStringLiteral("Bin"));
    m_bin->setPixmap(binPicture());
    m_bin->setFixedSize(40, 40);
    m_bin->setAlignment(Qt::AlignCenter);
    auto *binRow = new QHBoxLayout;
    binRow->addStretch();
    binRow->addWidget(m_bin);
    binRow->addStretch();
    right->addLayout(binRow);
    right->addStretch();
    QPushButton *ok = makeButton(this, QStringLiteral("Button(0)"), QStringLiteral("OK"));
    QPushButton *cancel = makeButton(this, QStringLiteral("Button(1)"), QStringLiteral("Cancel"));
    connect(ok, &QPushButton::clicked, this, &TableTemplateForm::pressOk);
    connect(cancel, &QPushButton::clicked, this, &TableTemplateForm::reject);
    auto *buttons = new QHBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    right->addLayout(buttons);
    return right;
}

void TableTemplateForm::buildValueFrame()
{
    // The value of the scroll bar last moved, for a few seconds.
    m_valueFrame = makeFrame(this, QStringLiteral("Frame1(1)"), QStringLiteral("Value"));
    m_value = new platform::ValueLabel(QStringLiteral("Value"), m_valueFrame);
    m_value->setObjectName(QStringLiteral("Label1(4)"));
    m_value->setAlignment(Qt::AlignCenter);
    auto *valueBox = new QVBoxLayout(m_valueFrame);
    valueBox->setContentsMargins(4, 2, 4, 4);
    valueBox->addWidget(m_value);
    // The frame is in no layout, so it needs a size of its own. A hint of 45 by 40 becomes 60 by
    // 40. Those 60 pixels and the gap of 6 that settingMoved leaves add up to the 66 kept free
    // beside each bar.
    m_valueFrame->setFixedSize(m_valueFrame->sizeHint().expandedTo(QSize(60, 0)));
    m_valueFrame->hide();
    m_valueTimer = new QTimer(this);
    m_valueTimer->setObjectName(QStringLiteral("Timer1"));
    // Starting a running timer starts its count again, so while a bar keeps moving the value stays
    // up, and it goes only after the full interval without a change.
    m_valueTimer->setSingleShot(true);
    m_valueTimer->setInterval(kValueShownMs);
    connect(m_valueTimer, &QTimer::timeout, m_valueFrame, &QWidget::hide);
}

QGroupBox *TableTemplateForm::buildSettings()
{
    // The tabbed settings.
    QGroupBox *settings = makeFrame(this, QStringLiteral("Frame1(2)"), QString());
    settings->setAccessibleName(QStringLiteral("Settings"));
    m_strip = new TemplateTabStrip(settings);
    const char *const tabs[4] = {"Table Caption", "Table Alignment", "Cell Alignment", "Cell Colour"};
    for (int i = 0; i < 4; ++i) {
        // The index is captured by value, as the loop variable is gone by the time the label is
        // chosen. The captions must keep the order of TemplateTab, because the index is cast
        // straight to it.
        auto *label = new TabLabel(QLatin1String(tabs[i]), m_strip, [this, i] { showTab(TemplateTab(i)); });
        label->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        m_strip->addTab(label);
    }
    m_strip->finish();
    m_strip->setFixedHeight(28);

    QWidget *page = buildSettingsPage(settings);
    auto *settingsColumn = new QVBoxLayout(settings);
    settingsColumn->setSpacing(0);
    settingsColumn->addWidget(m_strip);
    settingsColumn->addWidget(page);
    return settings;
}

// The controls of all four tabs sit in one row, and showTab hides those that do not belong to the
// active tab. Hidden widgets take no room in a layout, so the visible ones close up to the left.
QWidget *TableTemplateForm::buildSettingsPage(QGroupBox *settings)
{
    auto *page = new QWidget(settings);
    // A floor for the height, so that a tab with only one line of controls does not make the page
    // collapse.
    page->setMinimumHeight(130);
    auto *pageRow = new QHBoxLayout(page);
    m_caption = new QLineEdit(page);
    m_caption->setObjectName(QStringLiteral("Text1(1)"));
    m_caption->setAccessibleName(QStringLiteral("Table Caption"));
    m_caption->setMaxLength(kCaptionLength);
    pageRow->addWidget(m_caption, 1, Qt::AlignTop);

    static const char *const horizontalCaptions[4] = {"Left", "Center", "Right", "None"};
    static const char *const verticalCaptions[4] = {"Top", "Middle", "Bottom", "None"};
    m_horizontalFrame = alignmentFrame(page, QStringLiteral("Frame1(8)"), QStringLiteral("Horizontal Alignment"),
                                       "Option1", horizontalCaptions, false, m_horizontal);
    m_verticalFrame = alignmentFrame(page, QStringLiteral("Frame1(9)"), QStringLiteral("Vertical Alignment"), "Option2",
                                     verticalCaptions, true, m_vertical);
    pageRow->addWidget(m_horizontalFrame, 0, Qt::AlignTop);
    pageRow->addWidget(m_verticalFrame, 0, Qt::AlignTop);

    m_colourButton = makeButton(page, QStringLiteral("Button(5)"), QStringLiteral("Choose Colour"));
    connect(m_colourButton, &QPushButton::clicked, this, &TableTemplateForm::chooseColour);
    m_swatch = new QLabel(page);
    m_swatch->setObjectName(QStringLiteral("Picture1(2)"));
    m_swatch->setAccessibleName(QStringLiteral("Cell Colour"));
    m_swatch->setFrameShape(QFrame::Box);
    m_swatch->setFixedSize(48, 24);
    m_colourText = new QLabel(page);
    m_colourText->setObjectName(QStringLiteral("Label2"));
    m_colourText->setAccessibleName(QStringLiteral("Cell Colour"));
    m_colourText->setMinimumWidth(70);
    pageRow->addWidget(m_colourButton, 0, Qt::AlignTop);
    pageRow->addWidget(m_swatch, 0, Qt::AlignTop);
    pageRow->addWidget(m_colourText, 0, Qt::AlignTop);
    pageRow->addStretch();
    return page;
}

// Builds one column of four radio buttons and hands its new group back through the reference. The
// button ids 0 to 3 are used directly as alignment values by showTab and chooseAlignment, so the
// order of the labels must match the enums.
QGroupBox *TableTemplateForm::alignmentFrame(QWidget *page, const QString &name, const QString &caption,
                                             const char *option, const char *const (&labels)[4], bool vertical,
                                             QButtonGroup *&group)
{
    QGroupBox *f = makeFrame(page, name, caption);
    group = new QButtonGroup(f);
    auto *v = new QVBoxLayout(f);
    for (int i = 0; i < 4; ++i) {
        auto *b = new QRadioButton(QLatin1String(labels[i]), f);
        b->setObjectName(QStringLiteral("%1(%2)").arg(QLatin1String(option)).arg(i));
        b->setAccessibleName(b->text());
        group->addButton(b, i);
        v->addWidget(b);
    }
    // idClicked comes from the user's choice and not from setChecked. showTab can therefore load
    // the stored alignment into the buttons without writing anything back.
    connect(group, &QButtonGroup::idClicked, this, [this, vertical](int id) { chooseAlignment(vertical, id); });
    return f;
}

void TableTemplateForm::buildCellEditor()
{
    // The cell editor, over the grid under the cell clicked.
    m_editor = new QFrame(this);
    m_editor->setObjectName(QStringLiteral("Panel3D1"));
    m_editor->setAccessibleName(QStringLiteral("Cell Editor"));
    m_editor->setFrameShape(QFrame::Panel);
    m_editor->setFrameShadow(QFrame::Raised);
    m_editor->setAutoFillBackground(true);
    m_contentType = new QComboBox(m_editor);
    m_contentType->setObjectName(QStringLiteral("Combo1(0)"));
    m_contentType->setAccessibleName(QStringLiteral("Content Type"));
    m_contentType->addItems({QStringLiteral("Plain Text"), QStringLiteral("Image"), QStringLiteral("Thumb Nail Image"),
                             QStringLiteral("HyperLink Image"), QStringLiteral("External HyperLink"),
                             QStringLiteral("External Anchor HyperLink"), QStringLiteral("Internal Anchor HyperLink")});
    // The activated signal also comes when the entry already shown is chosen again, so the same
    // builder can be opened twice running.
    connect(m_contentType, &QComboBox::activated, this, &TableTemplateForm::chooseContentType);
    m_text = new QLineEdit(m_editor);
    m_text->setObjectName(QStringLiteral("Text1(0)"));
    m_text->setAccessibleName(QStringLiteral("Cell Text"));
    m_text->setMaxLength(kCellTextLength);
    m_text->setMinimumWidth(180);
    m_cellOk = makeButton(m_editor, QStringLiteral("Button(4)"), QStringLiteral("OK"));
    m_cellOk->setEnabled(false);
    connect(m_cellOk, &QPushButton::clicked, this, &TableTemplateForm::pressCellOk);
    connect(m_text, &QLineEdit::returnPressed, this, &TableTemplateForm::pressCellOk);
    // One character is not enough: "a" leaves the button disabled and "ab" enables it. Return in
    // the text box does not pass through the button, so pressCellOk makes the same test itself.
    connect(m_text, &QLineEdit::textChanged, this,
            [this](const QString &text) { m_cellOk->setEnabled(text.size() > 1); });
    auto *editorRow = new QHBoxLayout(m_editor);
    editorRow->setContentsMargins(6, 6, 6, 6);
    editorRow->addWidget(m_contentType);
    editorRow->addWidget(m_text, 1);
    editorRow->addWidget(m_cellOk);
    m_editor->adjustSize();
    m_editor->hide();
}

// m_fields alone is not complete, since typing a caption or picking a colour changes only the
// widgets. Code that needs the whole table has to ask here.
TemplateFields TableTemplateForm::fields() const
{
    TemplateFields f = m_fields;
    f.caption = m_caption->text();
    f.colour = m_colourText->text();
    return f;
}

void TableTemplateForm::chooseTemplate(int index)
{
    if (index < 0 || index >= TemplateCount)
        return;
    // The new template may hide or move the cell being dragged.
    cancelDrag();
    m_fields.templateIndex = index;
    // When the call did not come from the list, setting its index runs this method a second time
    // through the signal. That inner run finds the index already equal and goes no deeper; the
    // outer one then repeats the same layout.
    if (m_templates->currentIndex() != index)
        m_templates->setCurrentIndex(index);
    const TemplateGrid grid = TemplateCells(index);
    for (TemplateCellPanel *cell : m_cells)
        cell->hide();
    for (int n = 0; n < TemplateCellCount; ++n) {
        const TemplateCell &c = grid[size_t(n)];
        TemplateCellPanel *cell = m_cells[size_t(n)];
        // Cell 0 keeps its former place while a template hides it; the other cells are placed
        // whether shown or not.
        if (n > 0 || c.shown)
            cell->setGeometry(c.place.translated(0, kGridTop));
        fill(cell, c.heading ? kHeadingColour : kCellColour);
        // Contents belong to the cell number and not to the layout. Text in a cell that this
        // template hides is kept, and appears again under a template that shows the cell.
        showCell(n);
        cell->setVisible(c.shown);
    }
    const QString name = TableTemplates()[size_t(index)].name;
    m_grid->setTitle(name);
    m_grid->setAccessibleName(name);
    // An open editor follows its cell to the cell's new place, and closes
    // when the template hides the cell.
    if (m_current >= 0 && m_editor->isVisible()) {
        if (grid[size_t(m_current)].shown)
            placeEditor();
        else
            m_editor->hide();
    }
}

// Changing m_fields.cells does not alter the panel by itself, so this must follow each change. The
// description gives the same text to screen readers, as the accessible name holds only the cell's
// number.
void TableTemplateForm::showCell(int cell)
{
    const QString &content = m_fields.cells[size_t(cell)];
    m_cells[size_t(cell)]->setText(content);
    m_cells[size_t(cell)]->setAccessibleDescription(content);
}

void TableTemplateForm::editCell(int cell)
{
    if (cell < 0 || cell >= TemplateCellCount)
        return;
    // Set before placeEditor, which finds the cell through it. The text box is not loaded from the
    // cell: it keeps what it held, and OK replaces the cell's content as a whole.
    m_current = cell;
    placeEditor();
    m_editor->show();
    m_editor->raise();
    m_text->setFocus();
}

void TableTemplateForm::emptyCell(int cell)
{
    // Refused during a drag, so that the content the drag started with is still there when endDrag
    // reads it.
    if (cell < 0 || cell >= TemplateCellCount || dragging())
        return;
    m_fields.cells[size_t(cell)].clear();
    showCell(cell);
}

// Needs m_current to be a valid cell. The cell's position is relative to the grid and the editor's
// to the dialog, hence the mapping between them.
void TableTemplateForm::placeEditor()
{
    m_editor->adjustSize();
    const QWidget *cell = m_cells[size_t(m_current)];
    QPoint at = m_grid->mapTo(this, cell->geometry().topLeft() + QPoint(0, kEditorDrop));
    // Kept inside the dialog, so that a cell near an edge gets a whole editor.
    at.setX(std::max(0, std::min(at.x(), width() - m_editor->width())));
    // In a dialog 400 high, an editor 40 high wanted at 380 goes to 360. The outer max wins if the
    // editor is larger than the dialog, so its top left corner stays visible.
    at.setY(std::max(0, std::min(at.y(), height() - m_editor->height())));
    m_editor->move(at);
}

void TableTemplateForm::pressCellOk()
{
    const QString text = m_text->text();
    if (m_current < 0 || text.size() <= 1)
        return;
    m_fields.cells[size_t(m_current)] = text;
    showCell(m_current);
    // The keyboard goes back to the cell just filled.
    if (QWidget *cell = m_cells[size_t(m_current)]; cell->isVisible())
        cell->setFocus();
    // The focus has moved before this, because hiding the widget that holds it would let Qt choose
    // the next one. The text is cleared before the limit is restored, since restoreTypingLimit
    // leaves the limit alone while a long text is present.
    m_editor->hide();
    m_text->clear();
    restoreTypingLimit();
}

// setMaxLength cuts off text that is too long, which is why the length is tested first. An element
// of 250 characters keeps the raised limit, while one of 40 brings it back to 100.
void TableTemplateForm::restoreTypingLimit()
{
    // An element from the image or hyperlink builder may be longer than a
    // typed text: it stays whole until the editor's OK takes it.
    if (m_text->maxLength() != kCellTextLength && m_text->text().size() <= kCellTextLength)
        m_text->setMaxLength(kCellTextLength);
}

// The index is the row in the list filled by buildCellEditor: 1 to 3 open the image builder, 4 to
// 6 the link builder, and plain text just returns to the text box. Row 2 gives variants[1],
// ThumbNail; row 5 gives modes[1], ExAnchor. Adding or moving a row means changing these cases as
// well.
void TableTemplateForm::chooseContentType(int index)
{
    const BuilderTarget target{this, m_text};
    // The element goes into the editor whole, however long.
    auto roomForElement = [this] { m_text->setMaxLength(DocumentLimit()); };
    switch (index) {
    case 1:
    case 2:
    case 3: {
        const ImageVariant variants[3] = {ImageVariant::Plain, ImageVariant::ThumbNail, ImageVariant::HyperLink};
        roomForElement();
        SetDialogMode(DialogMode::Image);
        ShowImageForm(variants[index - 1], target);
        break;
    }
    case 4:
    case 5:
    case 6: {
        const DialogMode modes[3] = {DialogMode::WWW, DialogMode::ExAnchor, DialogMode::InAnchor};
        roomForElement();
        SetDialogMode(modes[index - 4]);
        ShowUrlForm(LinkKindForMode(modes[index - 4]), target);
        break;
    }
    default:
        m_text->setFocus();
        break;
    }
}

void TableTemplateForm::showTab(TemplateTab tab)
{
    // chooseAlignment reads m_tab to tell whether a click is meant for the table or for the cells,
    // as both tabs share the same two frames.
    m_tab = tab;
    for (QWidget *w : std::initializer_list<QWidget *>{m_caption, m_colourButton, m_swatch, m_colourText,
                                                       m_horizontalFrame, m_verticalFrame})
        w->hide();
    m_strip->setActive(int(tab));
    switch (tab) {
    case TemplateTab::Caption:
        m_caption->show();
        m_caption->setFocus();
        break;
    case TemplateTab::TableAlignment:
    case TemplateTab::CellAlignment: {
        const bool table = tab == TemplateTab::TableAlignment;
        // The shared buttons still show the other tab's choice, so the stored values are loaded on
        // each change of tab. A stored value of 1 checks the button with id 1, "Center".
        m_horizontal->button(int(table ? m_fields.tableAlign : m_fields.cellAlign))->setChecked(true);
        m_vertical->button(int(table ? m_fields.tableValign : m_fields.cellValign))->setChecked(true);
        m_horizontalFrame->show();
        m_verticalFrame->show();
        break;
    }
    case TemplateTab::CellColour:
        m_colourButton->show();
        m_swatch->show();
        m_colourText->show();
        break;
    }
}

void TableTemplateForm::chooseAlignment(bool vertical, int index)
{
    if (index < 0 || index > 3)
        return;
    // On any tab but the two alignment tabs the choice is dropped, so that it cannot end up in the
    // wrong field.
    const bool table = m_tab == TemplateTab::TableAlignment;
    if (!table && m_tab != TemplateTab::CellAlignment)
        return;
    if (vertical)
        (table ? m_fields.tableValign : m_fields.cellValign) = VerticalAlign(index);
    else
        (table ? m_fields.tableAlign : m_fields.cellAlign) = HorizontalAlign(index);
}

void TableTemplateForm::chooseColour()
{
    // The picker may answer after this dialog has been destroyed; the QPointer is then null and
    // the answer is ignored. The label's text is what fields() reads, while the swatch is only for
    // show.
    ShowColourPicker(ColourPickerKind::CellColour, this,
                     [form = QPointer<TableTemplateForm>(this)](const PickedColour &c) {
                         if (!form)
                             return;
                         form->m_colourText->setText(c.text);
                         fill(form->m_swatch, c.colour);
                     });
}

void TableTemplateForm::settingMoved(TemplateSetting setting, int value)
{
    QScrollBar *bar = m_bars[size_t(int(setting) - 4)];
    // Integer division rounds to the nearest ten: 44 gives 40, 45 gives 50 and 97 gives 100.
    // Setting the bar emits valueChanged again, and that inner call stores and shows the rounded
    // value, so this one returns without doing so.
    if (setting == TemplateSetting::Width && value % 10 != 0) {
        // A drag of the thumb lands between the steps: the nearest ten.
        bar->setValue((value + 5) / 10 * 10);
        return;
    }
    switch (setting) {
    case TemplateSetting::Width:
        m_fields.width = value;
        break;
    case TemplateSetting::Border:
        m_fields.border = value;
        break;
    case TemplateSetting::Spacing:
        m_fields.spacing = value;
        break;
    case TemplateSetting::Padding:
        m_fields.padding = value;
        break;
    }
    m_value->setText(QString::number(value));
    // Centred on the bar's height: for a bar 16 high and a frame 40 high the offset is -12, so the
    // frame starts 12 pixels above the bar.
    m_valueFrame->move(bar->mapTo(this, QPoint(bar->width() + 6, (bar->height() - m_valueFrame->height()) / 2)));
    m_valueFrame->show();
    m_valueFrame->raise();
    m_valueTimer->start();
}

// Returns the number of the cell under the pointer, kBin for the bin, or -1 where nothing can be
// dropped. kBin is one past the last cell number, so a result of 0 or more means a valid target.
int TableTemplateForm::dropTargetAt(const QPoint &globalPos) const
{
    // Only this dialog's own controls, where no other window covers them.
    if (QApplication::topLevelAt(globalPos) != this)
        return -1;
    const QPoint at = mapFromGlobal(globalPos);
    if (!rect().contains(at))
        return -1;
    // Climbs from the innermost widget under the pointer towards the dialog. Where the cell editor
    // covers a cell, the climb starts in the editor and never meets that cell, so the covered part
    // takes no drop.
    for (const QWidget *w = childAt(at); w && w != this; w = w->parentWidget()) {
        if (w == m_bin)
            return kBin;
        for (int n = 0; n < TemplateCellCount; ++n) {
            // The cell the drag came from is no target, so letting go over it changes nothing.
            if (w == m_cells[size_t(n)])
                return n != m_dragSource && w->isVisible() ? n : -1;
        }
    }
    return -1;
}

bool TableTemplateForm::beginDrag(int cell, const QPoint &globalPos)
{
    // Over an empty cell no drag starts.
    if (dragging() || cell < 0 || cell >= TemplateCellCount || m_fields.cells[size_t(cell)].isEmpty() ||
        !m_cells[size_t(cell)]->isVisible())
        return false;
    // Set before dragMoved, which returns at once when no drag is under way. The cursor pushed
    // next is the only one for this drag: dragMoved replaces it and cancelDrag takes it off.
    m_dragSource = cell;
    QGuiApplication::setOverrideCursor(QCursor(noDropPicture(), 2, 2));
    dragMoved(globalPos);
    return true;
}

void TableTemplateForm::dragMoved(const QPoint &globalPos)
{
    if (!dragging())
        return;
    const QPixmap &picture = dropTargetAt(globalPos) >= 0 ? dropPicture() : noDropPicture();
    const QCursor *now = QGuiApplication::overrideCursor();
    // The picture functions return copies of one static pixmap, and copies share its cache key.
    // Comparing keys therefore shows whether the right picture is already up, and the cursor is
    // not set again on every small move.
    if (!now || now->pixmap().cacheKey() != picture.cacheKey())
        QGuiApplication::changeOverrideCursor(QCursor(picture, 2, 2));
}

// Dropping on a cell copies: after dragging cell 2 to cell 5 both hold the text of cell 2, and the
// former text of cell 5 is gone. Dropping on the bin empties the source, and a drop anywhere else
// changes nothing.
void TableTemplateForm::endDrag(const QPoint &globalPos)
{
    if (!dragging())
        return;
    // Source and target are both read before cancelDrag, which resets m_dragSource; dropTargetAt
    // needs it to rule out the source cell.
    const int source = m_dragSource;
    const int target = dropTargetAt(globalPos);
    cancelDrag();
    // The bin is tested first because kBin also passes the test for 0 or more, and would index
    // past the last cell.
    if (target == kBin) {
        m_fields.cells[size_t(source)].clear();
        showCell(source);
    } else if (target >= 0) {
        m_fields.cells[size_t(target)] = m_fields.cells[size_t(source)];
        showCell(target);
    }
}

// The one place where a drag ends, whether dropped or given up. The test above the reset keeps the
// override cursor balanced: one is restored for the one beginDrag set, however often this is
// called.
void TableTemplateForm::cancelDrag()
{
    if (!dragging())
        return;
    m_dragSource = -1;
    QGuiApplication::restoreOverrideCursor();
}

void TableTemplateForm::keyPressEvent(QKeyEvent *event)
{
    // One Escape undoes one thing: a drag first, then an open editor, and only then does the key
    // reach the dialog itself.
    if (dragging() && event->key() == Qt::Key_Escape) {
        cancelDrag();
        event->accept();
        return;
    }
    // Escape in the cell editor gives up that cell's edit; the grid the
    // user has filled stays. A second Escape closes the dialog.
    if (event->key() == Qt::Key_Escape && m_editor->isVisible()) {
        m_editor->hide();
        m_text->clear();
        restoreTypingLimit();
        if (m_current >= 0 && m_cells[size_t(m_current)]->isVisible())
            m_cells[size_t(m_current)]->setFocus();
        event->accept();
        return;
    }
    BuilderDialog::keyPressEvent(event);
}

QPixmap TableTemplateForm::dropPicture()
{
    // Built at the first call and not at program start, because a QPixmap needs the running
    // application object. Keeping one pixmap also gives it the steady cache key that dragMoved
    // compares.
    static const QPixmap picture = [] {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        // An arrow carrying a small cell.
        QPainterPath arrow;
        arrow.moveTo(1, 1);
        arrow.lineTo(1, 17);
        arrow.lineTo(5, 13);
        arrow.lineTo(8, 20);
        arrow.lineTo(11, 19);
        arrow.lineTo(8, 12);
        arrow.lineTo(13, 12);
        arrow.closeSubpath();
        p.setPen(QPen(Qt::black, 1));
        p.setBrush(Qt::white);
        p.drawPath(arrow);
        p.setBrush(QColor(255, 255, 0));
        p.drawRect(QRectF(12.5, 18.5, 17, 10));
        p.drawLine(QPointF(15, 23.5), QPointF(27, 23.5));
        return pixmap;
    }();
    return picture;
}

// Kept as a single static pixmap for the same reasons as dropPicture, and used with the same hot
// spot, so the pointer does not jump when the two are swapped.
QPixmap TableTemplateForm::noDropPicture()
{
    static const QPixmap picture = [] {
        QPixmap pixmap(32, 32);
        pixmap.fill(Qt::transparent);
        QPainter p(&pixmap);
        p.setRenderHint(QPainter::Antialiasing);
        p.setPen(QPen(QColor(200, 0, 0), 3));
        p.setBrush(Qt::white);
        p.drawEllipse(QRectF(4, 4, 24, 24));
        p.drawLine(QPointF(8.5, 8.5), QPointF(23.5, 23.5));
        return pixmap;
    }();
    return picture;
}

void TableTemplateForm::changeEvent(QEvent *event)
{
    // Back from a builder, the colour picker or a message, the main window
    // stays locked.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        cancelDrag();
    // A builder that worked for the editor is closing: once its element is
    // in, typing is limited again.
    if (event->type() == QEvent::EnabledChange && isEnabled())
        QMetaObject::invokeMethod(this, &TableTemplateForm::restoreTypingLimit, Qt::QueuedConnection);
    // m_closing keeps a dialog on its way out from locking the main window once more if it is
    // activated during its closing.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible() && !m_closing) {
        DisableMainWindow();
        if (QWidget *documents = program().frame.mdi)
            documents->setEnabled(false);
    }
    BuilderDialog::changeEvent(event);
}

void TableTemplateForm::closing()
{
    // Set first, so that activation changes during the closing are ignored by changeEvent. An
    // unfinished drag has to be ended here, since the override cursor belongs to the whole
    // application and would outlast the dialog.
    m_closing = true;
    cancelDrag();
    m_valueTimer->stop();
    SetDialogMode(DialogMode::None);
}

void TableTemplateForm::pressOk()
{
    QString script;
    {
        platform::screen::Hourglass busy;
        script = TemplateScript(fields());
    }
    // The script is finished before the dialog starts to close and is captured by value, so typing
    // it does not depend on the dialog's widgets. The block above ends the Hourglass before this
    // call.
    insertAndClose([script] { TypeKeys(script); });
}

void ShowTableTemplateForm()
{
    BuilderDialog::open<TableTemplateForm>();
}

void registerTableTemplateForm()
{
    RegisterCommands({
        {cmd::TableTemplate, &ShowTableTemplateForm},
    });
}
