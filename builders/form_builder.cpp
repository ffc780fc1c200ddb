/*
 * Holds the form builder's rules and HTML composition without touching a widget: the callers pass
 * in field texts, lists and order, and get strings or button states back. Entries are built one at
 * a time by FormFragment and kept in per-group lists. At the end ComposeWizardForm or
 * ComposeSingleForm joins those lists through groupText, the wizard following the slots of a
 * FormOrder. Page numbers, group values and text field indices are tied together by fixed numbers
 * here, so they have to change together.
 */
#include "builders/form_builder.h"

#include "builders/attribute_value.h"

namespace {

const QString kBreak = QStringLiteral("\r\n");

// Indices into FormFields::text: the names of the check box, radio button, text field, text area
// and selection list, in that order.
constexpr int kNameFields[] = {0, 2, 5, 9, 13};
// Indexed like FormFields::text. The four fields limited to 3 characters are SIZE (7), MAXLENGTH
// (8), ROWS (11) and COLS (12); fields 9 and 10, the text area's name and text, have no limit.
constexpr int kLimits[16] = {25, 100, 25, 100, 25, 25, 100, 3, 3, 0, 0, 3, 3, 25, 100, 25};

// One group's entries, each on a line of its own: after "<BR>", but for the
// options of a selection list, which holds nothing else. The wizard ends the
// group with a paragraph.
QString groupText(FormGroup group, const FormFields &f, const FormLists &lists, bool wizard)
{
    // A group without entries gives no text even when it has a place in the order, so no empty
    // SELECT element is written.
    const QStringList &entries = lists[size_t(group)];
    if (entries.isEmpty())
        return QString();
    QString out;
    const bool selections = group == FormGroup::Selections;
    if (selections) {
        // The list's name and the MULTIPLE choice are read when the form is composed, not when an
        // option is added, so one name covers all the options collected.
        out += QStringLiteral("<SELECT NAME=") + QuotedValue(f.text[13]);
        if (f.multiple)
            out += QStringLiteral(" MULTIPLE");
        out += QLatin1Char('>') + kBreak;
    }
    // Two options become two bare lines between the SELECT tags, while two check boxes become two
    // lines that each start with "<BR>".
    for (const QString &entry : entries)
        out += (selections ? QString() : QStringLiteral("<BR>")) + entry + kBreak;
    // Outside the wizard a selection list ends right after "</SELECT>", without a line break; the
    // other groups always end with the break of their last entry.
    if (selections) {
        out += QStringLiteral("</SELECT>");
        if (wizard)
            out += kBreak + QStringLiteral("<P>") + kBreak;
    } else if (wizard) {
        out += QStringLiteral("<P>") + kBreak;
    }
    return out;
}

} // namespace

FormPurpose FormPurposeForMode(DialogMode mode)
{
    switch (mode) {
    case DialogMode::FormTag:
        return FormPurpose::FormTag;
    case DialogMode::Checkbox:
        return FormPurpose::Checkbox;
    case DialogMode::Radio:
        return FormPurpose::Radio;
    case DialogMode::Field:
        return FormPurpose::Field;
    case DialogMode::Area:
        return FormPurpose::Area;
    case DialogMode::Selection:
        return FormPurpose::Selection;
    default:
        return FormPurpose::Wizard;
    }
}

QString FormCaption(FormPurpose purpose)
{
    switch (purpose) {
    case FormPurpose::Wizard:
        return QStringLiteral("Form Wizard");
    case FormPurpose::FormTag:
        return QStringLiteral("Insert Form Tag");
    case FormPurpose::Checkbox:
        return QStringLiteral("Insert Check Boxes");
    case FormPurpose::Radio:
        return QStringLiteral("Insert Radio Buttons");
    case FormPurpose::Field:
        return QStringLiteral("Insert Text Input Fields");
    case FormPurpose::Area:
        return QStringLiteral("Insert Text Area");
    case FormPurpose::Selection:
        return QStringLiteral("Insert Selections");
    }
    return QString();
}

int FormStartPage(FormPurpose purpose)
{
    switch (purpose) {
    case FormPurpose::Wizard:
    case FormPurpose::FormTag:
        return 0;
    case FormPurpose::Checkbox:
        return 2;
    case FormPurpose::Radio:
        return 3;
    case FormPurpose::Field:
        return 4;
    case FormPurpose::Area:
        return 5;
    case FormPurpose::Selection:
        return 6;
    }
    return 0;
}

QString FormGroupCaption(FormGroup group)
{
    switch (group) {
    case FormGroup::CheckBoxes:
        return QStringLiteral("Check Boxes");
    case FormGroup::RadioButtons:
        return QStringLiteral("Radio Buttons");
    case FormGroup::TextFields:
        return QStringLiteral("Text Input Fields");
    case FormGroup::TextAreas:
        return QStringLiteral("Text Area");
    case FormGroup::Selections:
        return QStringLiteral("Selections");
    }
    return QString();
}

std::optional<FormGroup> GroupOfPage(int page)
{
    // Pages 2 to 6 map to the enum values 0 to 4, so page 4 is TextFields. This rests on the order
    // in which FormGroup declares its values.
    if (page < 2 || page > 6)
        return std::nullopt;
    return FormGroup(page - 2);
}

int FormFieldLimit(int field)
{
    return field >= 0 && field < 16 ? kLimits[field] : 0;
}

void LowerCaseFormNames(FormFields &fields)
{
    for (int i : kNameFields)
        fields.text[size_t(i)] = fields.text[size_t(i)].toLower();
}

bool AddToListAllowed(const FormFields &f)
{
    const auto has = [&f](int i) { return !f.text[size_t(i)].isEmpty(); };
    // Radio buttons need name, text and value; the other groups need two fields. The size fields
    // 7, 8, 11 and 12 don't count, so a text field can be added with an empty SIZE. The page in
    // front isn't looked at either: complete fields on another page are enough.
    return (has(0) && has(1)) || (has(2) && has(3) && has(4)) || (has(5) && has(6)) || (has(9) && has(10)) ||
           (has(13) && has(14));
}

QString FormFragment(FormGroup group, const FormFields &f)
{
    const auto &t = f.text;
    switch (group) {
    case FormGroup::CheckBoxes:
        // The visible text follows the tag for check boxes and radio buttons, but stands before it
        // for text fields.
        return QStringLiteral("<INPUT TYPE=\"checkbox\" NAME=") + QuotedValue(t[0]) +
               (f.checked ? QStringLiteral(" CHECKED") : QString()) + QLatin1Char('>') + t[1];
    case FormGroup::RadioButtons:
        return QStringLiteral("<INPUT TYPE=\"radio\" NAME=") + QuotedValue(t[2]) + QStringLiteral(" VALUE=") +
               QuotedValue(t[4]) + QLatin1Char('>') + t[3];
    case FormGroup::TextFields:
        return t[6] + QStringLiteral("<INPUT TYPE=\"text\" NAME=") + QuotedValue(t[5]) + QStringLiteral(" SIZE=") +
               QuotedValue(t[7]) + QStringLiteral(" MAXLENGTH=") + QuotedValue(t[8]) + QLatin1Char('>');
    case FormGroup::TextAreas:
        return QStringLiteral("<TEXTAREA NAME=") + QuotedValue(t[9]) + QStringLiteral(" ROWS=") + QuotedValue(t[11]) +
               QStringLiteral(" COLS=") + QuotedValue(t[12]) + QLatin1Char('>') + t[10] + QStringLiteral("</TEXTAREA>");
    case FormGroup::Selections:
        // An option carries no name: groupText writes it once on the SELECT tag, from field 13.
        return QStringLiteral("<OPTION>") + t[14];
    }
    return QString();
}

void ClearAfterAdd(FormFields &fields)
{
    // Fields 13 and 15 are left out because they are read again when the form is composed;
    // clearing 13 would lose the name of the list being filled.
    for (int i = 0; i <= 12; ++i)
        fields.text[size_t(i)].clear();
    fields.text[14].clear();
}

std::optional<int> FirstFieldOfPage(int page, const FormFields &fields)
{
    switch (page) {
    case 0:
        return -1;
    case 2:
        return 0;
    case 3:
        // The radio page shows its value field (4) above its name (2) and text (3).
        return 4;
    case 4:
        return 5;
    case 5:
        return 9;
    case 6:
        // Once the list has a name, the focus goes straight to the option text, so several options
        // can be typed one after another.
        return fields.text[13].isEmpty() ? 13 : 14;
    case 7:
        return 15;
    default:
        return std::nullopt;
    }
}

FormButtons FormButtonsFor(FormPurpose purpose, int page, bool orderComplete)
{
    FormButtons b;
    // A single purpose has no pages to move between, so the Next button serves as Cancel and the
    // Close button as OK. The form tag opens on page 0, which has no group, and so gets no "Add to
    // List".
    if (purpose != FormPurpose::Wizard) {
        b.backVisible = false;
        b.nextCaption = QStringLiteral("Cancel");
        b.closeCaption = QStringLiteral("OK");
        b.addVisible = GroupOfPage(page).has_value();
        return b;
    }
    b.backEnabled = page > 0;
    b.nextCaption = QStringLiteral("Next >>");
    b.addVisible = GroupOfPage(page).has_value();
    if (page == FormOrderPage) {
        b.nextEnabled = false;
        b.closeCaption = QStringLiteral("Insert Form");
        b.closeEnabled = orderComplete;
    } else {
        b.closeCaption = QStringLiteral("Close");
    }
    return b;
}

void FormOrder::place(FormGroup group)
{
    if (placed(group))
        return;
    // Slots fill from the front and are emptied only all together, so there are no gaps and
    // complete() can test the last slot alone. Five groups, each placed once, never need a sixth
    // slot.
    for (auto &slot : m_slots) {
        if (!slot) {
            slot = group;
            return;
        }
    }
}

void FormOrder::clear()
{
    m_slots.fill(std::nullopt);
}

bool FormOrder::placed(FormGroup group) const
{
    for (const auto &slot : m_slots) {
        // An empty slot compares unequal to every group, so it needs no test of its own.
        if (slot == group)
            return true;
    }
    return false;
}

QString ComposeWizardForm(const FormFields &fields, const QString &action, const FormLists &lists,
                          const FormOrder &order)
{
    QString out = QStringLiteral("<FORM METHOD=") +
                  QuotedValue(fields.post ? QStringLiteral("POST") : QStringLiteral("GET")) +
                  QStringLiteral(" ACTION=") + QuotedValue(action) + QLatin1Char('>') + kBreak;
    for (int i = 0; i < FormGroupCount; ++i) {
        if (const std::optional<FormGroup> group = order.slot(i))
            out += groupText(*group, fields, lists, true);
    }
    out += QStringLiteral("<INPUT TYPE=\"SUBMIT\"");
    // Without a VALUE the browser supplies its own caption for the submit button.
    if (!fields.text[15].isEmpty())
        out += QStringLiteral(" VALUE=") + QuotedValue(fields.text[15]);
    out += QStringLiteral("><INPUT TYPE=\"reset\" VALUE=\"Clear Form\">") + kBreak + QStringLiteral("</FORM>");
    return out;
}

QString ComposeSingleForm(FormPurpose purpose, const FormFields &fields, const QString &action, const FormLists &lists)
{
    QString out;
    // All five lists are gone through whatever the purpose is; empty ones add nothing, so with
    // nothing added the result is an empty string, except for the form tag.
    for (int i = 0; i < FormGroupCount; ++i)
        out += groupText(FormGroup(i), fields, lists, false);
    // The first break ends the line of the opening tag and the second makes the empty line. The
    // text ends at "</FORM>", so FormTagCaretKeys lead from there up to the empty line.
    if (purpose == FormPurpose::FormTag)
        out += QStringLiteral("<FORM METHOD=\"POST\" ACTION=") + QuotedValue(action) + QLatin1Char('>') + kBreak +
               kBreak + QStringLiteral("</FORM>");
    return out;
}
