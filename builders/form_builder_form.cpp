/*
 * Runs the form builder dialog, both as a nine-page wizard and as a single page for one kind of
 * element. The constructor builds all the pages in either case, since reading the fields and lists
 * goes through the controls of every page. The controls hold the state, apart from the page number
 * and the group order: handlers copy the texts into a FormFields, let the rules of form_builder.h
 * work on it and write it back. "Add to List" moves the fields into a list as HTML, and the
 * closing button composes the lists into the text that replaces the document's selection.
 */
#include "builders/form_builder_form.h"

#include "builders/builder_commands.h"
#include "builders/insertion.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/settings.h"
#include "documents/document_services.h"
#include "documents/url_list.h"
#include "platform/accessibility.h"
#include "platform/screen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// The mail address last used: the wizard proposes it as a mailto: action.
const QString kAddressKey = QStringLiteral("Address");

// Indexed by page number; makePage gives each one to the page's frame as title and accessible
// name.
const char *const kPageCaptions[FormPageCount] = {
    "Enter the URL of the script to process this form",
    "Choose how the form input will be sent to the gateway on the server side",
    "Check Boxes",
    "Radio Buttons",
    "Text Input Fields",
    "Text Area",
    "Selections",
    "Submit Button",
    "Form Order"};
const char *const kSlotCaptions[FormGroupCount] = {"1st", "2nd", "3rd", "4th", "5th"};

// Qt makes radio buttons with the same parent exclusive, so each pair needs a parent of its own.
// This is why the check box page puts its two into a separate widget.
QRadioButton *option(QWidget *parent, const QString &name, const QString &caption)
{
    auto *b = new QRadioButton(caption, parent);
    b->setObjectName(name);
    b->setAccessibleName(caption);
    return b;
}

} // namespace

FormBuilderForm::FormBuilderForm(FormPurpose purpose, QWidget *parent)
    : BuilderDialog(QStringLiteral("FormTag"), FormCaption(FormPurpose::Wizard), parent), m_purpose(purpose)
{
    platform::screen::Hourglass busy;
    m_pages = new QStackedWidget(this);
    m_pages->setObjectName(QStringLiteral("Pages"));
    // The pages have to be added in the order of their numbers: makePage appends to the stack, and
    // goToPage uses the page number as the stack index.
    addUrlPage();
    addMethodPage();
    addCheckboxPage();
    addFieldPages();
    addSelectionPage();
    addButtonPage();
    addOrderPage();
    // Has to come before goToPage, which sets captions and states on these buttons.
    buildButtons();

    // The dialog opens on its purpose's page; a single purpose shows no other.
    setWindowTitle(FormCaption(purpose));
    setAccessibleName(windowTitle());
    m_page = FormStartPage(purpose);
    goToPage(m_page);

    const QString address = GetIni(ini::Mail, kAddressKey);
    // The items go in before the text, because Qt can make the first item added to an empty box
    // the current one and so replace the text. With no stored address the proposal is just
    // "mailto:".
    m_url->addItems(UrlListEntries());
    m_url->setEditText(QStringLiteral("mailto:") + address);
}

// Labels are numbered in the order of the calls, so building pages or rows in another order
// changes their object names. The buddy may be null, as for the slot labels of the order page.
QLabel *FormBuilderForm::caption(QWidget *parent, const QString &text, QWidget *buddy)
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(QStringLiteral("Label1(%1)").arg(m_labelCount++));
    l->setAccessibleName(QString(text).remove(QLatin1Char(':')));
    l->setBuddy(buddy);
    return l;
}

// Lays out one row for each pair of Text1 index and caption, in the order given, which need not be
// that of the indices. `top`, if there is one, takes the first row across both columns. The
// group's list goes below the fields and is stored in m_lists; a group of -1 leaves it out.
QGridLayout *FormBuilderForm::fieldRows(QGroupBox *page, const QList<std::pair<int, const char *>> &fields, int group,
                                        QWidget *top)
{
    auto *g = new QGridLayout(page);
    int row = 0;
    if (top)
        g->addWidget(top, row++, 0, 1, 2);
    for (const auto &[index, text] : fields) {
        // The field is made before its label, which needs it as its buddy.
        QLineEdit *e = makeField(page, index, QString::fromLatin1(text).remove(QLatin1Char(':')));
        g->addWidget(caption(page, QLatin1String(text), e), row, 0);
        g->addWidget(e, row, 1);
        ++row;
    }
    if (group >= 0) {
        auto *list = new QListWidget(page);
        list->setObjectName(QStringLiteral("List1(%1)").arg(group));
        list->setAccessibleName(FormGroupCaption(FormGroup(group)));
        list->setMinimumHeight(90);
        g->addWidget(list, row, 0, 1, 2);
        m_lists[size_t(group)] = list;
    }
    return g;
}

void FormBuilderForm::addUrlPage()
{
    QGroupBox *page = makePage(0, QLatin1String(kPageCaptions[0]));
    m_url = makeUrlBox(page, page->title());
    m_url->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    m_url->setMinimumContentsLength(30);
    auto *urlLayout = new QVBoxLayout(page);
    urlLayout->addWidget(m_url);
    urlLayout->addStretch();
}

void FormBuilderForm::addMethodPage()
{
    QGroupBox *page = makePage(1, QLatin1String(kPageCaptions[1]));
    m_post = option(page, QStringLiteral("Option1(0)"), QStringLiteral("Post"));
    m_get = option(page, QStringLiteral("Option1(1)"), QStringLiteral("Get"));
    m_post->setChecked(true);
    auto *method = new QVBoxLayout(page);
    method->addWidget(m_post);
    method->addWidget(m_get);
    method->addStretch();
}

void FormBuilderForm::addCheckboxPage()
{
    QGroupBox *page = makePage(2, QLatin1String(kPageCaptions[2]));
    auto *checkState = new QWidget(page);
    // The pair of options gets its own row widget, which fieldRows then places above the fields.
    auto *checkLayout = new QHBoxLayout(checkState);
    checkLayout->setContentsMargins(0, 0, 0, 0);
    m_checked = option(checkState, QStringLiteral("Option2(0)"), QStringLiteral("Checked"));
    m_unchecked = option(checkState, QStringLiteral("Option2(1)"), QStringLiteral("Unchecked"));
    m_checked->setChecked(true);
    checkLayout->addWidget(m_checked);
    checkLayout->addWidget(m_unchecked);
    checkLayout->addStretch();
    fieldRows(page, {{0, "Name:"}, {1, "Text:"}}, 0, checkState);
}

void FormBuilderForm::addFieldPages()
{
    // The numbers are Text1 indices, not rows: "Value:" stands first here but is field 4, the one
    // FirstFieldOfPage names for this page.
    fieldRows(makePage(3, QLatin1String(kPageCaptions[3])), {{4, "Value:"}, {2, "Name:"}, {3, "Text:"}}, 1);
    fieldRows(makePage(4, QLatin1String(kPageCaptions[4])),
              {{7, "Size:"}, {8, "Max Length:"}, {5, "Name:"}, {6, "Text:"}}, 2);
    fieldRows(makePage(5, QLatin1String(kPageCaptions[5])),
              {{11, "Rows:"}, {12, "Columns:"}, {9, "Name:"}, {10, "Text:"}}, 3);
}

void FormBuilderForm::addSelectionPage()
{
    QGroupBox *page = makePage(6, QLatin1String(kPageCaptions[6]));
    // Laid out by hand, because the check box stands between the two fields and fieldRows can't
    // put anything there. The list must still be stored as m_lists[4], as lists() reads all five.
    auto *g = new QGridLayout(page);
    QLineEdit *name = makeField(page, 13, QStringLiteral("Name"));
    g->addWidget(caption(page, QStringLiteral("Name:"), name), 0, 0);
    g->addWidget(name, 0, 1);
    m_multiple = new QCheckBox(QStringLiteral("Allow Multiple Selections"), page);
    m_multiple->setObjectName(QStringLiteral("Check3D1"));
    m_multiple->setAccessibleName(m_multiple->text());
    g->addWidget(m_multiple, 1, 1);
    QLineEdit *text = makeField(page, 14, QStringLiteral("Text"));
    g->addWidget(caption(page, QStringLiteral("Text:"), text), 2, 0);
    g->addWidget(text, 2, 1);
    auto *list = new QListWidget(page);
    list->setObjectName(QStringLiteral("List1(4)"));
    list->setAccessibleName(FormGroupCaption(FormGroup::Selections));
    list->setMinimumHeight(90);
    g->addWidget(list, 3, 0, 1, 2);
    m_lists[4] = list;
}

void FormBuilderForm::addButtonPage()
{
    QGroupBox *page = makePage(7, QLatin1String(kPageCaptions[7]));
    QGridLayout *g = fieldRows(page, {{15, "Button Caption:"}}, -1);
    // The single field is in row 0; the empty row 1 takes the spare height and keeps it at the
    // top.
    g->setRowStretch(1, 1);
}

void FormBuilderForm::addOrderPage()
{
    QGroupBox *page = makePage(8, QLatin1String(kPageCaptions[8]));
    auto *g = new QGridLayout(page);
    for (int i = 0; i < FormGroupCount; ++i) {
        const FormGroup group = FormGroup(i);
        auto *box = new QCheckBox(FormGroupCaption(group), page);
        box->setObjectName(QStringLiteral("FormT(%1)").arg(i));
        box->setAccessibleName(box->text());
        // clicked, unlike toggled, isn't emitted by setChecked, so placeGroup and clearOrder can
        // set the boxes without starting this handler again.
        connect(box, &QCheckBox::clicked, this, [this, group] { placeGroup(group); });
        g->addWidget(box, i, 0);
        m_orderBoxes[size_t(i)] = box;
        auto *slot = new platform::ValueLabel(QLatin1String(kSlotCaptions[i]), page);
        slot->setObjectName(QStringLiteral("TableOrder(%1)").arg(i));
        slot->setFrameShape(QFrame::StyledPanel);
        slot->setMinimumWidth(140);
        g->addWidget(caption(page, QLatin1String(kSlotCaptions[i]), nullptr), i, 1);
        g->addWidget(slot, i, 2);
        m_slots[size_t(i)] = slot;
    }
    g->setColumnStretch(2, 1);
    QPushButton *clear = makeButton(page, QStringLiteral("Command2"), QStringLiteral("Clear"));
    connect(clear, &QPushButton::clicked, this, &FormBuilderForm::clearOrder);
    g->addWidget(clear, FormGroupCount, 2, Qt::AlignRight);
}

void FormBuilderForm::buildButtons()
{
    m_add = makeButton(this, QStringLiteral("Command1"), QStringLiteral("Add to List"));
    // fieldChanged enables the button once some page has what it needs, and addToList disables it
    // again after each entry.
    m_add->setEnabled(false);
    // Its column stays when it hides, so the pages never change their size.
    QSizePolicy keep = m_add->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    m_add->setSizePolicy(keep);
    m_add->hide();
    connect(m_add, &QPushButton::clicked, this, &FormBuilderForm::addToList);

    m_backButton = makeButton(this, QStringLiteral("Button(2)"), QStringLiteral("<< Back"));
    m_nextButton = makeButton(this, QStringLiteral("Button(1)"), QStringLiteral("Next >>"));
    m_closeButton = makeButton(this, QStringLiteral("Button(0)"), QStringLiteral("Close"));
    connect(m_closeButton, &QPushButton::clicked, this, &FormBuilderForm::pressClose);
    connect(m_nextButton, &QPushButton::clicked, this, &FormBuilderForm::pressNext);
    connect(m_backButton, &QPushButton::clicked, this, &FormBuilderForm::pressBack);

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_pages, 0, 0);
    auto *side = new QVBoxLayout;
    side->addSpacing(16);
    side->addWidget(m_add);
    side->addStretch();
    grid->addLayout(side, 0, 1);
    auto *buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(m_backButton);
    buttons->addWidget(m_nextButton);
    buttons->addWidget(m_closeButton);
    grid->addLayout(buttons, 1, 0, 1, 2);
}

// The frame is stored under `page` but appended to the stack, so the two numbers agree only while
// pages are made in ascending order.
QGroupBox *FormBuilderForm::makePage(int page, const QString &caption)
{
    auto *frame = new QGroupBox(caption, m_pages);
    frame->setObjectName(QStringLiteral("Frame1(%1)").arg(page));
    frame->setAccessibleName(caption);
    m_pages->addWidget(frame);
    m_frames[size_t(page)] = frame;
    return frame;
}

QLineEdit *FormBuilderForm::makeField(QWidget *parent, int index, const QString &caption)
{
    auto *e = new QLineEdit(parent);
    e->setObjectName(QStringLiteral("Text1(%1)").arg(index));
    e->setAccessibleName(caption);
    // A limit of 0 means none, so Qt's own maximum length stays in place.
    if (const int limit = FormFieldLimit(index); limit > 0)
        e->setMaxLength(limit);
    // The limit of 3 marks the small number fields (size, maximum length, rows, columns), which
    // get a narrow box.
    if (FormFieldLimit(index) == 3)
        e->setMaximumWidth(60);
    // fieldChanged reads every field and option of the dialog, so no text may be set in a field
    // until all the pages are built.
    connect(e, &QLineEdit::textChanged, this, &FormBuilderForm::fieldChanged);
    m_text[size_t(index)] = e;
    return e;
}

// Needs all the pages built, since it reads the controls of the method, check box and selection
// pages as well as the 16 text fields.
FormFields FormBuilderForm::fields() const
{
    FormFields f;
    for (size_t i = 0; i < m_text.size(); ++i)
        f.text[i] = m_text[i]->text();
    f.post = m_post->isChecked();
    f.checked = m_checked->isChecked();
    f.multiple = m_multiple->isChecked();
    return f;
}

FormLists FormBuilderForm::lists() const
{
    FormLists out;
    for (size_t g = 0; g < m_lists.size(); ++g) {
        for (int i = 0; i < m_lists[g]->count(); ++i)
            out[g].append(m_lists[g]->item(i)->text());
    }
    return out;
}

void FormBuilderForm::setTextFields(const FormFields &fields)
{
    for (size_t i = 0; i < m_text.size(); ++i) {
        // setText moves the cursor to the end and drops the selection and undo history even when
        // the text is the same, so fields that don't change are skipped.
        if (m_text[i]->text() != fields.text[i])
            m_text[i]->setText(fields.text[i]);
    }
}

void FormBuilderForm::fieldChanged()
{
    // Emptying a field never takes the button away again.
    if (AddToListAllowed(fields()))
        m_add->setEnabled(true);
}

// Changes the text fields only. Entries already on the lists keep the case they were added with,
// while the selection's name is still read from its field when the form is composed.
void FormBuilderForm::lowerCaseNames()
{
    FormFields f = fields();
    LowerCaseFormNames(f);
    setTextFields(f);
}

void FormBuilderForm::goToPage(int page)
{
    // Back and Next pass the page number plus or minus one without checking it; the clamp keeps it
    // within 0 to 8.
    m_page = std::clamp(page, 0, FormPageCount - 1);
    // Comes before the focus is set, because Qt gives no focus to a field inside a disabled frame.
    for (int i = 0; i < FormPageCount; ++i)
        m_frames[size_t(i)]->setEnabled(i == m_page);
    m_pages->setCurrentIndex(m_page);
    applyButtons();
    focusFirstField();
}

void FormBuilderForm::applyButtons()
{
    // The order counts only on the last page, where "Insert Form" stays disabled until the fifth
    // slot is filled.
    const FormButtons b = FormButtonsFor(m_purpose, m_page, m_order.complete());
    m_backButton->setVisible(b.backVisible);
    m_backButton->setEnabled(b.backEnabled);
    m_nextButton->setText(b.nextCaption);
    m_nextButton->setAccessibleName(b.nextCaption);
    m_nextButton->setEnabled(b.nextEnabled);
    m_closeButton->setText(b.closeCaption);
    m_closeButton->setAccessibleName(b.closeCaption);
    m_closeButton->setEnabled(b.closeEnabled);
    m_add->setVisible(b.addVisible);
}

void FormBuilderForm::focusFirstField()
{
    const std::optional<int> first = FirstFieldOfPage(m_page, fields());
    if (!first)
        return;
    // -1 stands for the URL box, which isn't one of the Text1 fields and so can't be reached
    // through m_text.
    if (*first < 0)
        m_url->setFocus();
    else
        m_text[size_t(*first)]->setFocus();
}

void FormBuilderForm::pressClose()
{
    // Done before anything is composed, so a selection list's name goes into the document in lower
    // case.
    lowerCaseNames();
    if (m_purpose != FormPurpose::Wizard)
        insertSingle();
    else if (m_page == FormOrderPage)
        insertWizard();
    else
        reject();
}

void FormBuilderForm::pressNext()
{
    lowerCaseNames();
    // For a single purpose this button reads "Cancel", matching the caption from FormButtonsFor.
    if (m_purpose != FormPurpose::Wizard)
        reject();
    else
        goToPage(m_page + 1);
}

void FormBuilderForm::pressBack()
{
    lowerCaseNames();
    if (m_purpose == FormPurpose::Wizard)
        goToPage(m_page - 1);
}

void FormBuilderForm::addToList()
{
    const int page = m_purpose == FormPurpose::Wizard ? m_page : FormStartPage(m_purpose);
    // The form tag's page 0 has no group, so nothing is added for it.
    const std::optional<FormGroup> group = GroupOfPage(page);
    if (!group)
        return;
    // The fragment is built from this copy before the copy is emptied and written back to the
    // controls.
    FormFields f = fields();
    m_lists[size_t(*group)]->addItem(FormFragment(*group, f));
    ClearAfterAdd(f);
    setTextFields(f);
    // The focus leaves the button before the button is disabled, so Qt doesn't have to pick the
    // next control itself.
    focusFirstField();
    // Has to come last: each field that setTextFields empties runs fieldChanged, and complete
    // fields left on another page would enable the button again while the clearing is still going
    // on.
    m_add->setEnabled(false);
}

void FormBuilderForm::placeGroup(FormGroup group)
{
    m_order.place(group);
    QCheckBox *box = m_orderBoxes[size_t(group)];
    // Checked and disabled, the box can't be clicked off again: a group keeps its slot until
    // clearOrder empties all of them.
    box->setChecked(true);
    box->setEnabled(false);
    showOrder();
}

void FormBuilderForm::clearOrder()
{
    m_order.clear();
    for (QCheckBox *box : m_orderBoxes) {
        box->setChecked(false);
        box->setEnabled(true);
    }
    showOrder();
}

void FormBuilderForm::showOrder()
{
    for (int i = 0; i < FormGroupCount; ++i) {
        const std::optional<FormGroup> group = m_order.slot(i);
        m_slots[size_t(i)]->setText(group ? FormGroupCaption(*group) : QString());
    }
    // The fifth group makes the order complete, so the buttons are set again to enable "Insert
    // Form"; after Clear the same call disables it.
    if (m_page == FormOrderPage)
        applyButtons();
}

void FormBuilderForm::insertWizard()
{
    // The text is composed while the controls can still be read; the lambda keeps its own copy and
    // doesn't use the dialog.
    const QString form = ComposeWizardForm(fields(), m_url->currentText(), lists(), m_order);
    insertAndClose([form] { ReplaceSelection(form); });
}

void FormBuilderForm::insertSingle()
{
    const QString text = ComposeSingleForm(m_purpose, fields(), m_url->currentText(), lists());
    const bool formTag = m_purpose == FormPurpose::FormTag;
    insertAndClose([text, formTag] {
        // Nothing added: nothing written, and a selection stays.
        if (!text.isEmpty())
            ReplaceSelection(text);
        // The caret stands after "</FORM>": Home goes to the start of that line and Up to the
        // empty line between the tags.
        if (formTag)
            TypeKeys(FormTagCaretKeys);
    });
}

void FormBuilderForm::done(int result)
{
    // Cancelling ends here too, since QDialog's reject calls done, so the URL is recorded
    // whichever way the dialog closes. The flag is set before the command runs, so a second call
    // doesn't record it twice.
    if (!m_recorded) {
        m_recorded = true;
        const QString url = m_url->currentText();
        // The lambda holds `url` by reference and so relies on being run before RunCommand
        // returns.
        RunCommand([&url] { RecordUrl(url); });
    }
    BuilderDialog::done(result);
}

void ShowFormBuilder()
{
    // The purpose is taken from the dialog mode at the moment of opening, so the mode has to be
    // set before this command runs.
    BuilderDialog::open<FormBuilderForm>(FormPurposeForMode(CurrentDialogMode()));
}

void registerFormBuilder()
{
    RegisterCommands({
        {cmd::FormBuilder, &ShowFormBuilder},
    });
}
