/*
 * Runs a dialog that edits a file of names and texts, as macros or as URLs depending on the mode
 * given at construction. The names and the file are left to m_names; the form mirrors them in the
 * list and, in macro mode, in the combo on the macro bar. New or Edit opens the fields, Cancel
 * returns to browsing, and Save stores the entry while the fields stay open. m_names is changed
 * first and the list refilled from it, so both use the same row numbers.
 */
#include "custom/macro_form.h"

#include "builders/insertion.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/dialog_mode.h"
#include "core/messages.h"
#include "core/program.h"
#include "core/settings.h"
#include "custom/custom_commands.h"
#include "custom/macros.h"
#include "documents/document_services.h"
#include "documents/url_list.h"
#include "platform/message_box.h"
#include "platform/screen.h"

#include <QComboBox>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <limits>

namespace {

constexpr int kWidth = 420;

QString withoutColon(const QString &caption)
{
    return QString(caption).remove(QLatin1Char(':'));
}

} // namespace

// m_names gets only the path here and reads nothing until load() further down, when the widgets
// that show the result exist.
MacroForm::MacroForm(ListDialogMode mode, QWidget *parent)
    : BuilderDialog(QStringLiteral("MacroForm"), WordsFor(mode).caption, parent), m_mode(mode),
      m_names(ListFileFor(mode))
{
    platform::screen::Hourglass busy;
    const ListDialogWords &words = WordsFor(mode);

    m_list = new QListWidget(this);
    m_list->setObjectName(QStringLiteral("List1"));
    m_list->setAccessibleName(mode == ListDialogMode::Url ? QStringLiteral("URL list") : QStringLiteral("Macro list"));
    m_list->setSelectionMode(QAbstractItemView::SingleSelection);
    connect(m_list, &QListWidget::itemSelectionChanged, this, &MacroForm::onSelection);

    buildButtons(words);
    buildFields(words);

    auto *left = new QVBoxLayout;
    left->addWidget(m_list, 1);
    auto *saveRow = new QHBoxLayout;
    saveRow->addStretch();
    saveRow->addWidget(m_buttons[6]);
    left->addLayout(saveRow);
    auto *right = new QVBoxLayout;
    for (int i : {0, 1, 2, 3, 4, 5})
        right->addWidget(m_buttons[i]);
    right->addStretch();
    auto *top = new QHBoxLayout;
    top->addLayout(left, 1);
    top->addLayout(right);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    layout->setSpacing(6);
    layout->addLayout(top, 1);
    layout->addWidget(m_fields);

    setFixedWidth(kWidth);
    // A list that cannot be read is reported once the dialog is up, and
    // its file is not written while the dialog has not read it.
    readWhileBuilding([this] { m_names.load(); });
    showNames();
    enterBrowseState();
}

void MacroForm::buildButtons(const ListDialogWords &words)
{
    // The position in this array is the button number used throughout the form.
    const QString captions[7] = {QStringLiteral("New"),    QStringLiteral("Edit"),  words.thirdButton,
                                 QStringLiteral("Delete"), QStringLiteral("Close"), QString(),
                                 words.saveButton};
    for (int i = 0; i < 7; ++i) {
        if (i == 5)
            m_buttons[i] = makeHelpButton(this, QStringLiteral("Button(5)"));
        else
            m_buttons[i] = makeButton(this, QStringLiteral("Button(%1)").arg(i), captions[i]);
    }
    connect(m_buttons[0], &QPushButton::clicked, this, &MacroForm::pressNew);
    connect(m_buttons[1], &QPushButton::clicked, this, &MacroForm::pressEdit);
    connect(m_buttons[2], &QPushButton::clicked, this, &MacroForm::pressThird);
    connect(m_buttons[3], &QPushButton::clicked, this, &MacroForm::pressDelete);
    connect(m_buttons[4], &QPushButton::clicked, this, &MacroForm::pressCloseOrCancel);
    connect(m_buttons[6], &QPushButton::clicked, this, &MacroForm::pressSave);
}

// setText and clear raise textChanged too when they change the text, so the two handlers at the
// end also run when code fills or empties a field.
void MacroForm::buildFields(const ListDialogWords &words)
{
    // The fields below the list, shown in the edit state only.
    m_fields = new QWidget(this);
    m_fields->setObjectName(QStringLiteral("Fields"));
    auto *fields = new QGridLayout(m_fields);
    fields->setContentsMargins(0, 0, 0, 0);
    m_nameLabel = new QLabel(words.nameLabel, m_fields);
    m_nameLabel->setObjectName(QStringLiteral("Label1(0)"));
    m_textLabel = new QLabel(words.textLabel, m_fields);
    m_textLabel->setObjectName(QStringLiteral("Label1(1)"));
    m_name = new QLineEdit(m_fields);
    m_name->setObjectName(QStringLiteral("Text1"));
    m_name->setAccessibleName(withoutColon(words.nameLabel));
    m_text = new QLineEdit(m_fields);
    m_text->setObjectName(QStringLiteral("Text2"));
    m_text->setAccessibleName(withoutColon(words.textLabel));
    // Entries of any length come back from the file whole.
    m_name->setMaxLength(std::numeric_limits<int>::max());
    m_text->setMaxLength(std::numeric_limits<int>::max());
    m_nameLabel->setBuddy(m_name);
    m_textLabel->setBuddy(m_text);
    fields->addWidget(m_nameLabel, 0, 0);
    fields->addWidget(m_name, 0, 1);
    fields->addWidget(m_textLabel, 1, 0);
    fields->addWidget(m_text, 1, 1);
    // Typing a name opens the text; typing a text allows saving.
    connect(m_name, &QLineEdit::textChanged, this, [this] { m_text->setEnabled(true); });
    connect(m_text, &QLineEdit::textChanged, this, [this] { m_buttons[6]->setEnabled(true); });
}

// Refilling leaves no row selected and, with signals blocked, does not run onSelection, so callers
// set the buttons or select a row themselves.
void MacroForm::showNames()
{
    const QSignalBlocker quiet(m_list);
    m_list->clear();
    m_list->addItems(m_names.names());
}

int MacroForm::selectedRow() const
{
    const QList<QListWidgetItem *> selected = m_list->selectedItems();
    return selected.isEmpty() ? -1 : m_list->row(selected.first());
}

// Only turns buttons on. An empty selection returns early, so clearSelection in pressNew cannot
// undo the disabling done just before it.
void MacroForm::onSelection()
{
    if (selectedRow() < 0)
        return;
    for (int i : {0, 1, 3})
        m_buttons[i]->setEnabled(true);
    // Insert needs a document to insert into (a dialog is no document).
    m_buttons[2]->setEnabled(m_mode == ListDialogMode::Macro || !DocumentWindows().isEmpty());
}

// Leaves the fields' contents and the list to pressNew and pressEdit, which differ there.
// m_editState is what makes the renamed button cancel instead of close.
void MacroForm::enterEditState()
{
    m_editState = true;
    for (int i : {0, 1, 2, 3})
        m_buttons[i]->setEnabled(false);
    m_buttons[4]->setText(QStringLiteral("Cancel"));
    m_buttons[4]->setAccessibleName(QStringLiteral("Cancel"));
    m_fields->show();
    setFixedHeight(EditHeight);
}

void MacroForm::enterBrowseState()
{
    m_editState = false;
    // Cleared before they are disabled: emptying a field that held text fires its handler, which
    // would enable the text field or Save again.
    m_name->clear();
    m_text->clear();
    m_name->setEnabled(false);
    m_text->setEnabled(false);
    m_buttons[6]->setEnabled(false);
    m_buttons[0]->setEnabled(true);
    for (int i : {1, 2, 3})
        m_buttons[i]->setEnabled(false);
    m_buttons[4]->setText(QStringLiteral("Close"));
    m_buttons[4]->setAccessibleName(QStringLiteral("Close"));
    m_list->setEnabled(true);
    m_fields->hide();
    setFixedHeight(BrowseHeight);
}

void MacroForm::pressNew()
{
    enterEditState();
    m_list->clearSelection();
    m_list->setEnabled(false);
    m_name->clear();
    m_text->clear();
    m_text->setEnabled(false);
    m_buttons[6]->setEnabled(false);
    m_name->setEnabled(true);
    m_name->setFocus();
}

void MacroForm::pressEdit()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    RunCommand([this, row] {
        // Takes the entry out of the names but leaves it in the file. Without a matching entry
        // there is no value, and the form stays as it was.
        const std::optional<NameList::Entry> entry = m_names.edit(row);
        if (!entry)
            return;
        enterEditState();
        m_name->setEnabled(true);
        m_text->setEnabled(true);
        // Coming from the browse state, a non-empty text enables Save at once through its handler,
        // while an empty one leaves it disabled until something is typed.
        m_name->setText(entry->name);
        m_text->setText(entry->text);
        m_name->setCursorPosition(0);
        m_text->setCursorPosition(0);
        // The place is kept for Cancel: with A, B, C on the bar, editing B stores 1, and
        // cancelling inserts B at 1 again.
        m_comboRow = takeFromMacroBar(entry->name);
        showNames();
        m_list->setEnabled(false);
        m_text->setFocus();
    });
}

// A duplicate changes nothing and leaves the edit open for another name. A successful save keeps
// the fields open too, but ends the edit in m_names, so Cancel afterwards finds nothing to put
// back.
void MacroForm::pressSave()
{
    RunCommand([this] {
        const NameList::Saved saved = m_names.save(m_name->text(), m_text->text());
        if (saved.duplicate) {
            Refuse(WordsFor(m_mode).duplicateMessage);
            m_name->setFocus();
            m_name->selectAll();
            return;
        }
        m_comboRow = -1;
        showNames();
        putOnMacroBar(-1, saved.name);
        m_list->setEnabled(true);
        // Selecting the row runs onSelection, which turns New, Edit and Delete on again after
        // enterEditState had turned them off.
        m_list->setCurrentRow(saved.row, QItemSelectionModel::ClearAndSelect);
        showFirstMacro();
    });
}

void MacroForm::pressCloseOrCancel()
{
    if (!m_editState) {
        close();
        return;
    }
    const int row = m_names.cancel();
    if (row >= 0) {
        putOnMacroBar(m_comboRow, m_names.names().at(row));
        m_comboRow = -1;
    }
    showNames();
    enterBrowseState();
    showFirstMacro();
}

// The name is read while the row still points at it. If remove throws, the list and the bar go on
// showing the entry.
void MacroForm::pressDelete()
{
    const int row = selectedRow();
    if (row < 0)
        return;
    RunCommand([this, row] {
        const QString name = m_names.names().at(row);
        m_names.remove(row);
        showNames();
        for (int i : {1, 2, 3})
            m_buttons[i]->setEnabled(false);
        takeFromMacroBar(name);
        showFirstMacro();
    });
}

void MacroForm::pressThird()
{
    if (selectedRow() < 0)
        return;
    if (m_mode == ListDialogMode::Url)
        insert();
    else
        assign();
}

// Asks until the answer gives a button number or is empty, which stores nothing. "7" stores the
// name under MacroButton7; "16" gives 0, so a message follows and the box comes up again.
void MacroForm::assign()
{
    const QString name = m_names.names().at(selectedRow());
    RunCommand([&name] {
        for (;;) {
            const QString answer = platform::inputBox(AssignPrompt(), QStringLiteral("Assign Macro"));
            if (answer.isEmpty())
                return;
            if (const int number = MacroButtonNumber(answer)) {
                WriteIni(ini::Macro, MacroButtonKey(number), name);
                ShowMacroAssignments();
                return;
            }
            Refuse(AssignRetryMessage());
        }
    });
}

void MacroForm::insert()
{
    // Checked again because the button's state was set when the row was selected, and documents
    // may have closed since.
    if (DocumentWindows().isEmpty()) {
        Refuse(QStringLiteral("You can only use insert when a file is open."));
        return;
    }
    const int row = selectedRow();
    // Stays without a value when the read fails or the entry is no longer in the file; an entry
    // with an empty text still counts as found.
    std::optional<QString> url;
    RunCommand([this, row, &url] { url = m_names.textOf(row); });
    if (!url)
        return;
    insertAndClose([text = *url] { TypeKeys(Literal(text)); });
}

// Returns where the name stood so putOnMacroBar can restore it; -1 means URL mode, no bar, or a
// name not on it.
int MacroForm::takeFromMacroBar(const QString &name)
{
    QComboBox *combo = program().frame.macroList;
    if (m_mode != ListDialogMode::Macro || !combo)
        return -1;
    const int index = combo->findText(name, Qt::MatchExactly | Qt::MatchCaseSensitive);
    if (index >= 0)
        combo->removeItem(index);
    return index;
}

void MacroForm::putOnMacroBar(int index, const QString &name)
{
    QComboBox *combo = program().frame.macroList;
    if (m_mode != ListDialogMode::Macro || !combo)
        return;
    if (index < 0 || index > combo->count())
        index = combo->count();
    combo->insertItem(index, name);
}

void MacroForm::showFirstMacro()
{
    QComboBox *combo = program().frame.macroList;
    if (m_mode == ListDialogMode::Macro && combo && combo->currentIndex() < 0 && combo->count() > 0)
        combo->setCurrentIndex(0);
}

// m_closing lets a call made while closing go straight to the base class, so the edit is put back
// and the URL list loaded once.
void MacroForm::done(int result)
{
    if (m_closing) {
        BuilderDialog::done(result);
        return;
    }
    m_closing = true;
    // Closed in the middle of an edit: the entry is still in the file, so it
    // goes back on the macro bar too.
    const int row = m_names.cancel();
    if (row >= 0)
        putOnMacroBar(m_comboRow, m_names.names().at(row));
    if (m_mode == ListDialogMode::Url)
        IgnoreErrors([] { LoadUrlList(); });
    BuilderDialog::done(result);
}

// The URL mode is used up on opening: it is reset to None, so the next call without it opens the
// macro form.
void ShowMacroForm()
{
    ListDialogMode mode = ListDialogMode::Macro;
    if (CurrentDialogMode() == DialogMode::URLList) {
        mode = ListDialogMode::Url;
        SetDialogMode(DialogMode::None);
    }
    BuilderDialog::open<MacroForm>(mode);
}

void registerMacroForm()
{
    RegisterCommands({
        {cmd::MacroForm, &ShowMacroForm},
    });
}
