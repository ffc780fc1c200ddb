/*
 * Builds a dialog that works in two stages and turns its contents into list lines for the active
 * text box. The constructor makes all the controls at once, with the editor panel hidden.
 * chooseType fixes the kind of list, adapts the panel to it, shows the first item and enlarges the
 * window. From then on m_item says which of the ten slots is visible, and the spins, addSubItem
 * and the captions follow it. fields gathers all the slots, and pressOk composes the lines from
 * them and hands over their insertion.
 */
#include "builders/list_form.h"

#include "builders/builder_commands.h"
#include "builders/insertion.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "platform/screen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// The design sizes, in pixels (15 twips each).
constexpr int kStartWidth = 2520 / 15;
// In pixels the window starts at 168 by 169. The growth steps run from 169 to 473 by 8, and the
// height stops following once it has reached 363.
constexpr int kStartHeight = 2535 / 15;
constexpr int kGrowFrom = 2535 / 15;
constexpr int kGrowTo = 7095 / 15;
constexpr int kGrowStep = 120 / 15;
constexpr int kHeightLimit = 5445 / 15;
constexpr int kFinalHeight = 5535 / 15;

// The field starts hidden, since showItem decides which slot is visible. A maximum length of 0
// leaves the line edit's own limit in place.
QLineEdit *field(QWidget *parent, const QString &name, const QString &caption, int maxLength)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(name);
    e->setAccessibleName(caption);
    if (maxLength > 0)
        e->setMaxLength(maxLength);
    e->hide();
    return e;
}

} // namespace

ListForm::ListForm(QWidget *parent) : BuilderDialog(QStringLiteral("ListForm"), QStringLiteral("List"), parent)
{
    // The order counts: buildButtons puts the type frame and the panel into the window's layout
    // and measures the result, so both must exist by then.
    buildTypeFrame();
    buildPanel();
    buildButtons();
}

void ListForm::buildTypeFrame()
{
    m_typeFrame = makeFrame(this, QStringLiteral("Frame1"), QStringLiteral("List Type"));
    auto *typeLayout = new QVBoxLayout(m_typeFrame);
    const char *const captions[3] = {"Ordered", "Unordered", "Definition"};
    const ListFields::Kind kinds[3] = {ListFields::Kind::Ordered, ListFields::Kind::Unordered,
                                       ListFields::Kind::Definition};
    for (int i = 0; i < 3; ++i) {
        auto *option = new QRadioButton(QLatin1String(captions[i]), m_typeFrame);
        option->setObjectName(QStringLiteral("ListOption(%1)").arg(i));
        option->setAccessibleName(QLatin1String(captions[i]));
        typeLayout->addWidget(option);
        // Copied for the lambda, because the array is gone by the time the button is clicked.
        const ListFields::Kind kind = kinds[i];
        connect(option, &QRadioButton::clicked, this, [this, kind] { chooseType(kind); });
        m_options[size_t(i)] = option;
    }
}

void ListForm::buildPanel()
{
    m_panel = new QWidget(this);
    m_panel->setObjectName(QStringLiteral("Panel"));
    auto *panel = new QGridLayout(m_panel);
    panel->setContentsMargins(0, 0, 0, 0);

    // These two calls need m_panel as the parent of their frames, and the grid below needs the
    // frames they make.
    buildMainFrames();
    buildItemFrames();

    panel->addWidget(m_mainTypeFrame, 0, 0);
    panel->addWidget(m_mainStartFrame, 0, 1);
    panel->addWidget(m_itemNumberFrame, 0, 2);
    panel->addWidget(m_itemFrame, 1, 0, 1, 3);
    panel->addWidget(m_subFrame, 2, 0, 2, 2);
    panel->addWidget(m_subTypeFrame, 2, 2);
    panel->addWidget(m_subStartFrame, 3, 2);
    panel->addWidget(m_definitionFrame, 4, 0, 1, 3);
    // The empty last row takes up spare height, so the frames above it stay together at the top.
    panel->setRowStretch(5, 1);
    m_definitionFrame->hide();
    m_panel->hide();
}

void ListForm::buildMainFrames()
{
    m_mainTypeFrame = makeFrame(m_panel, QStringLiteral("MainTypeFrame"), QStringLiteral("Main List Type"));
    m_mainType = new QComboBox(m_mainTypeFrame);
    m_mainType->setObjectName(QStringLiteral("Combo1"));
    m_mainType->setAccessibleName(QStringLiteral("Main List Type"));
    (new QVBoxLayout(m_mainTypeFrame))->addWidget(m_mainType);

    m_mainStartFrame = makeFrame(m_panel, QStringLiteral("MainStartFrame"), QStringLiteral("Main List Start"));
    m_mainStart = makeSpinValue(m_mainStartFrame, QStringLiteral("Label1(0)"), QString(), m_mainStartFrame->title());
    // The label's text is the only store of the start value: each click reads it, steps it and
    // writes it back, and fields later reads the same label.
    const Spin mainSpin = makeSpin(
        m_mainStartFrame, QStringLiteral("SpinUp(0)"), QStringLiteral("SpinDown(0)"),
        [this] { m_mainStart->setText(StartUp(m_mainStart->text())); },
        [this] { m_mainStart->setText(StartDown(m_mainStart->text())); });
    (new QVBoxLayout(m_mainStartFrame))->addWidget(spinRow(m_mainStart, mainSpin));

    m_itemNumberFrame = makeFrame(m_panel, QStringLiteral("ItemNumberFrame"), QStringLiteral("Edit List Item"));
    m_itemNumber =
        makeSpinValue(m_itemNumberFrame, QStringLiteral("Label1(1)"), QStringLiteral("1"), m_itemNumberFrame->title());
    // Unlike the start values, the item number is kept in m_item. The arrows go through showItem,
    // so the number, the visible slot and the captions change together.
    const Spin itemSpin = makeSpin(
        m_itemNumberFrame, QStringLiteral("SpinUp(1)"), QStringLiteral("SpinDown(1)"),
        [this] { showItem(ItemUp(m_item)); }, [this] { showItem(ItemDown(m_item)); });
    (new QVBoxLayout(m_itemNumberFrame))->addWidget(spinRow(m_itemNumber, itemSpin));
}

// Makes the controls of all ten slots inside shared frames. Hidden widgets take no room in a
// layout, so the one visible slot fills its frame as if it were alone. The captions set here are
// those of item 1 and are rewritten by recaption.
void ListForm::buildItemFrames()
{
    m_itemFrame = makeFrame(m_panel, QStringLiteral("ItemFrame"), QStringLiteral("Main List Item 1"));
    auto *itemLayout = new QVBoxLayout(m_itemFrame);
    m_subFrame = makeFrame(m_panel, QStringLiteral("SubFrame"), QStringLiteral("Sub List 1"));
    auto *subLayout = new QGridLayout(m_subFrame);
    m_add = makeButton(m_subFrame, QStringLiteral("Button(3)"), QStringLiteral("Add"));
    connect(m_add, &QPushButton::clicked, this, &ListForm::addSubItem);
    subLayout->addWidget(m_add, 0, 1);
    m_subTypeFrame = makeFrame(m_panel, QStringLiteral("SubTypeFrame"), QStringLiteral("Sub List Type"));
    auto *subTypeLayout = new QVBoxLayout(m_subTypeFrame);
    m_subStartFrame = makeFrame(m_panel, QStringLiteral("SubStartFrame"), QStringLiteral("Sub List Start"));
    auto *subStartLayout = new QHBoxLayout(m_subStartFrame);
    m_definitionFrame =
        makeFrame(m_panel, QStringLiteral("DefinitionFrame"), QStringLiteral("Definition of Definition Term 1"));
    auto *definitionLayout = new QVBoxLayout(m_definitionFrame);
    const Spin subSpin = makeSpin(
        m_subStartFrame, QStringLiteral("SpinUp(2)"), QStringLiteral("SpinDown(2)"),
        [this] {
            // One pair of arrows serves ten labels, so the slot is looked up at the time of the
            // click. The index stays within 0 to 9 because showItem clamps m_item to 1 to 10.
            QLabel *l = m_slots[size_t(m_item - 1)].label2;
            l->setText(StartUp(l->text()));
        },
        [this] {
            QLabel *l = m_slots[size_t(m_item - 1)].label2;
            l->setText(StartDown(l->text()));
        });

    for (int i = 0; i < 10; ++i) {
        SlotControls &s = m_slots[size_t(i)];
        // Each field is named for the frame caption it shows under.
        const QString n = QString::number(i + 1);
        s.text1 = field(m_itemFrame, QStringLiteral("Text1(%1)").arg(i), QStringLiteral("Main List Item ") + n, 250);
        itemLayout->addWidget(s.text1);
        s.text2 = field(m_subFrame, QStringLiteral("Text2(%1)").arg(i), QStringLiteral("Sub List ") + n, 250);
        // The ten fields share one grid cell, as do the ten lists below; this works only while no
        // more than one of each is visible.
        subLayout->addWidget(s.text2, 0, 0);
        // Return in the field does the same as the Add button, so several sub items can be typed
        // in a row.
        connect(s.text2, &QLineEdit::returnPressed, this, &ListForm::addSubItem);
        s.list1 = new QListWidget(m_subFrame);
        s.list1->setObjectName(QStringLiteral("List1(%1)").arg(i));
        s.list1->setAccessibleName(QStringLiteral("Sub items"));
        s.list1->hide();
        subLayout->addWidget(s.list1, 1, 0, 1, 2);
        s.combo2 = new QComboBox(m_subTypeFrame);
        s.combo2->setObjectName(QStringLiteral("Combo2(%1)").arg(i));
        s.combo2->setAccessibleName(QStringLiteral("Sub List Type"));
        s.combo2->hide();
        subTypeLayout->addWidget(s.combo2);
        s.label2 =
            makeSpinValue(m_subStartFrame, QStringLiteral("Label2(%1)").arg(i), QString(), m_subStartFrame->title());
        s.label2->hide();
        subStartLayout->addWidget(s.label2);
        s.text3 = field(m_definitionFrame, QStringLiteral("Text3(%1)").arg(i),
                        QStringLiteral("Definition of Definition Term ") + n, 0);
        definitionLayout->addWidget(s.text3);
    }
    // Added after the ten labels, so the arrows stand to the right of whichever label is visible.
    auto *arrows = new QVBoxLayout;
    arrows->setSpacing(0);
    arrows->addWidget(subSpin.up);
    arrows->addWidget(subSpin.down);
    subStartLayout->setSpacing(2);
    subStartLayout->addLayout(arrows);
    subStartLayout->addStretch();
    subStartLayout->setAlignment(Qt::AlignTop);
}

void ListForm::buildButtons()
{
    m_ok = makeButton(this, QStringLiteral("Button(0)"), QStringLiteral("OK"));
    m_cancel = makeButton(this, QStringLiteral("Button(1)"), QStringLiteral("Cancel"));
    m_help = makeHelpButton(this, QStringLiteral("Button(2)"));
    // Until a list type is chosen there is nothing to insert, so only Cancel is offered;
    // chooseType brings the other two back.
    m_ok->hide();
    m_help->hide();
    connect(m_ok, &QPushButton::clicked, this, &ListForm::pressOk);
    connect(m_cancel, &QPushButton::clicked, this, &ListForm::reject);

    auto *buttons = new QVBoxLayout;
    buttons->addWidget(m_ok);
    buttons->addWidget(m_cancel);
    buttons->addWidget(m_help);
    buttons->addStretch();
    auto *grid = new QGridLayout(this);
    // The type frame and the panel share this cell. chooseType hides the first before it shows the
    // second, so they do not overlap.
    grid->addWidget(m_typeFrame, 0, 0);
    grid->addWidget(m_panel, 0, 0);
    grid->addLayout(buttons, 0, 1);
    // The size hint wins over the design size when fonts or styles need more room. The panel is
    // hidden at this point and does not count towards it.
    resize(std::max(kStartWidth, sizeHint().width()), std::max(kStartHeight, sizeHint().height()));
}

// Widens the window step by step, then sets its final size and centres it. It must run after the
// panel's controls have been shown or hidden for the chosen type, because the final size depends
// on what is visible.
void ListForm::grow()
{
    // The window opens out in steps.
    int height = this->height();
    int width = this->width();
    for (int w = kGrowFrom; w <= kGrowTo; w += kGrowStep) {
        width = w;
        // The height is tested before it is raised, so from a start of 169 it passes 361, takes
        // one more step to 369 and stays there while the width goes on to 473.
        if (height < kHeightLimit)
            height = w;
        resize(width, height);
    }
    const QSize needed = minimumSizeHint();
    resize(std::max(kGrowTo, needed.width()), std::max(kFinalHeight, needed.height()));
    platform::screen::centre(this);
}

// Takes effect once per dialog. A later call returns at once, since the type boxes would otherwise
// be filled a second time and the title would gain another word.
void ListForm::chooseType(ListFields::Kind kind)
{
    if (m_kind != ListFields::Kind::None || kind == ListFields::Kind::None)
        return;
    platform::screen::Hourglass busy;
    m_kind = kind;
    // Must match the order in which buildTypeFrame made the options, because the caption for the
    // title is taken from there: "Ordered" in front of "List" gives "Ordered List".
    const int index = kind == ListFields::Kind::Ordered ? 0 : kind == ListFields::Kind::Unordered ? 1 : 2;
    setWindowTitle(m_options[size_t(index)]->text() + QLatin1Char(' ') + windowTitle());
    setAccessibleName(windowTitle());
    m_typeFrame->hide();
    if (kind == ListFields::Kind::Definition) {
        // The casts give the list a single element type, which the loop needs.
        for (QWidget *w : {static_cast<QWidget *>(m_mainTypeFrame), static_cast<QWidget *>(m_mainStartFrame),
                           static_cast<QWidget *>(m_subTypeFrame), static_cast<QWidget *>(m_subStartFrame),
                           static_cast<QWidget *>(m_subFrame)})
            w->hide();
        m_definitionFrame->show();
        for (int i = 0; i < 10; ++i)
            m_slots[size_t(i)].text1->setAccessibleName(QStringLiteral("Definition Term %1").arg(i + 1));
        // Alone in its row, the item number keeps its own width on the left.
        auto *panel = static_cast<QGridLayout *>(m_panel->layout());
        // Adding a widget that is already in the layout moves it, so the frame leaves column 2 for
        // the cell the hidden type frame had.
        panel->addWidget(m_itemNumberFrame, 0, 0);
        m_itemNumberFrame->setMaximumWidth(m_itemNumberFrame->sizeHint().width());
    } else {
        // The main list and each of the ten sub lists offer the same names and begin with the
        // first.
        const QStringList names = ListTypeNames(kind);
        m_mainType->addItems(names);
        m_mainType->setCurrentIndex(0);
        for (SlotControls &s : m_slots) {
            s.combo2->addItems(names);
            s.combo2->setCurrentIndex(0);
        }
        // With these frames hidden their arrows are out of reach, so the start values stay blank
        // for an unordered list.
        if (kind == ListFields::Kind::Unordered) {
            m_mainStartFrame->hide();
            m_subStartFrame->hide();
        }
    }
    m_panel->show();
    m_ok->show();
    m_help->show();
    // Comes after the panel is shown, so that the first field can take the focus, and before grow,
    // which measures the visible controls.
    showItem(1);
    grow();
}

// Switches slots by visibility alone: nothing is copied or cleared, so an item's values are still
// there when it is shown again. Numbers outside 1 to 10 are brought to the nearer end.
void ListForm::showItem(int item)
{
    item = std::clamp(item, 1, 10);
    m_item = item;
    m_itemNumber->setText(QString::number(item));
    const bool definition = m_kind == ListFields::Kind::Definition;
    for (int i = 0; i < 10; ++i) {
        const SlotControls &s = m_slots[size_t(i)];
        const bool shown = i == item - 1;
        s.text1->setVisible(shown);
        // A definition slot pairs text1 with text3; the other kinds pair it with the sub list
        // controls.
        s.text2->setVisible(shown && !definition);
        s.list1->setVisible(shown && !definition);
        s.combo2->setVisible(shown && !definition);
        s.label2->setVisible(shown && !definition);
        s.text3->setVisible(shown && definition);
    }
    recaption();
    m_slots[size_t(item - 1)].text1->setFocus();
}

void ListForm::recaption()
{
    const QString n = QString::number(m_item);
    if (m_kind == ListFields::Kind::Definition) {
        m_itemFrame->setTitle(QStringLiteral("Definition Term ") + n);
        m_definitionFrame->setTitle(QStringLiteral("Definition of Definition Term ") + n);
    } else {
        m_itemFrame->setTitle(QStringLiteral("Main List Item ") + n);
        m_subFrame->setTitle(QStringLiteral("Sub List ") + n);
    }
}

// Works on the visible slot. The text is added as typed, even when blank, and the field is emptied
// and focused for the next one.
void ListForm::addSubItem()
{
    const SlotControls &s = m_slots[size_t(m_item - 1)];
    s.list1->addItem(s.text2->text());
    s.text2->clear();
    s.text2->setFocus();
}

// Reads the controls directly, hidden ones included, so all ten slots are returned whether or not
// they were visited. For a definition list the type boxes were never filled, and the types come
// back empty.
ListFields ListForm::fields() const
{
    ListFields f;
    f.kind = m_kind;
    f.type = m_mainType->currentText();
    f.start = m_mainStart->text();
    for (int i = 0; i < 10; ++i) {
        const SlotControls &s = m_slots[size_t(i)];
        ListSlot &slot = f.slots[size_t(i)];
        slot.text = s.text1->text();
        // Only rows already added count; text still waiting in text2 is not collected.
        for (int k = 0; k < s.list1->count(); ++k)
            slot.subItems.append(s.list1->item(k)->text());
        slot.subType = s.combo2->currentText();
        slot.subStart = s.label2->text();
        slot.definition = s.text3->text();
    }
    return f;
}

void ListForm::pressOk()
{
    // Without a chosen type, OK acts like Cancel and the document stays as it was.
    if (m_kind == ListFields::Kind::None) {
        reject();
        return;
    }
    const QStringList lines = ComposeList(fields());
    // The lines are copied into the callback, so it does not depend on the dialog's fields. The
    // text box is looked up inside it, which means the focus at the moment of insertion decides,
    // not the focus when OK was pressed.
    insertAndClose([lines] { InsertLines(ActiveTextBox(), lines); });
}

void ShowListForm()
{
    BuilderDialog::open<ListForm>();
}

void registerListForm()
{
    RegisterCommands({
        {cmd::ListForm, &ShowListForm},
    });
}
