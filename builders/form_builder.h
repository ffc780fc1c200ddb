#pragma once

#include "core/dialog_mode.h"

#include <QString>
#include <QStringList>

#include <array>
#include <optional>

// What the form builder composes: the form wizard's pages, the fragments
// "Add to List" builds, the order of the element groups and the HTML that
// goes into the document.

// What the dialog was opened for (the Insert > Form items).
enum class FormPurpose { Wizard, FormTag, Checkbox, Radio, Field, Area, Selection };

// The purpose a dialog mode asks for: FormTag, Checkbox, Radio, Field, Area,
// Selection; None and any other mode the wizard.
FormPurpose FormPurposeForMode(DialogMode mode);
// "Form Wizard", "Insert Form Tag", "Insert Check Boxes" ...
QString FormCaption(FormPurpose purpose);
// The page the dialog opens on: 0 for the wizard and the form tag, else the
// purpose's element page.
int FormStartPage(FormPurpose purpose);

// Pages: 0 action URL, 1 method, 2 to 6 the element groups, 7 submit button,
// 8 the order of the groups.
inline constexpr int FormPageCount = 9;
inline constexpr int FormOrderPage = 8;

// The element groups, in the order of their pages (2 to 6) and lists.
enum class FormGroup { CheckBoxes, RadioButtons, TextFields, TextAreas, Selections };
inline constexpr int FormGroupCount = 5;
// "Check Boxes", "Radio Buttons", "Text Input Fields", "Text Area", "Selections".
QString FormGroupCaption(FormGroup group);
// The group of an element page, none for the other pages.
std::optional<FormGroup> GroupOfPage(int page);

// The text fields Text1(0) to Text1(15) and the choices of the pages.
struct FormFields {
    std::array<QString, 16> text;
    bool post = true;      // "Post" (else "Get")
    bool checked = true;   // "Checked" (else "Unchecked")
    bool multiple = false; // "Allow Multiple Selections"
};

// The most characters a field takes; 0 for no limit.
int FormFieldLimit(int field);

// The five name fields are written in lower case once a navigation button
// (Back, Next, Close/OK/Insert Form, Cancel) is pressed.
void LowerCaseFormNames(FormFields &fields);

// The enabling rule of "Add to List", checked whenever a field changes: true
// when some element page has the fields its fragment needs.
bool AddToListAllowed(const FormFields &fields);

// The fragment "Add to List" puts on the group's list, built from the fields
// as they are.
QString FormFragment(FormGroup group, const FormFields &fields);
// After "Add to List" every field is emptied but the selection's name and
// the submit button's caption.
void ClearAfterAdd(FormFields &fields);

// The field that takes the focus when the page comes to the front: a Text1
// index, -1 for the action URL (page 0), none for pages 1 and 8.
std::optional<int> FirstFieldOfPage(int page, const FormFields &fields);

// The buttons below the pages for the page in front.
struct FormButtons {
    bool backVisible = true;
    bool backEnabled = false;
    QString nextCaption; // Button(1): "Next >>" or "Cancel"
    bool nextEnabled = true;
    QString closeCaption; // Button(0): "Close", "Insert Form" or "OK"
    bool closeEnabled = true;
    bool addVisible = false; // "Add to List"
};
FormButtons FormButtonsFor(FormPurpose purpose, int page, bool orderComplete);

// The order page: each group's caption goes into the first free slot of
// "1st" to "5th" when its box is clicked.
class FormOrder {
public:
    void place(FormGroup group); // a group already placed is not placed again
    void clear();
    bool placed(FormGroup group) const;
    bool complete() const { return m_slots[4].has_value(); }
    std::optional<FormGroup> slot(int index) const { return m_slots[size_t(index)]; }

private:
    std::array<std::optional<FormGroup>, FormGroupCount> m_slots;
};

// The element lists List1(0) to List1(4), one per group.
using FormLists = std::array<QStringList, FormGroupCount>;

// The complete form of the wizard, lines joined by CR LF:
// <FORM METHOD="POST" ACTION="...">, the groups in the chosen order each
// ended by <P>, the submit and reset buttons, </FORM>.
QString ComposeWizardForm(const FormFields &fields, const QString &action, const FormLists &lists,
                          const FormOrder &order);
// What OK inserts for a single purpose: the groups' entries in their fixed
// order, without <P>; for the form tag the empty FORM element
// (<FORM METHOD="POST" ...>, an empty line, </FORM>).
QString ComposeSingleForm(FormPurpose purpose, const FormFields &fields, const QString &action, const FormLists &lists);
// After the form tag the caret goes back to its empty line.
inline const QString FormTagCaretKeys = QStringLiteral("{Home}{Up}");
