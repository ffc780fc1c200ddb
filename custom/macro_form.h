#pragma once

#include "builders/builder_dialog.h"
#include "custom/name_list.h"

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QWidget;

// `MacroForm`: the list dialog of a name-and-text list file. In macro mode
// ("Macro") it creates, edits, assigns and deletes macros and keeps the macro
// bar's Combo2 in step; opened with the dialog mode "URLList" it is the URL
// manager ("URL Manager"), whose third button inserts the chosen URL and
// whose closing fills the tool bar's URL list again.
//
// Two states: browse (the list and the buttons) and edit (the name and text
// fields below them as well), told apart by the dialog's height.
class MacroForm : public BuilderDialog {
    Q_OBJECT

public:
    // The heights of the two states (3810 and 4860 twips).
    static constexpr int BrowseHeight = 254;
    static constexpr int EditHeight = 324;

    explicit MacroForm(ListDialogMode mode, QWidget *parent = nullptr);

    ListDialogMode mode() const { return m_mode; }
    bool inEditState() const { return m_editState; }

    QListWidget *list() const { return m_list; }
    QLineEdit *nameField() const { return m_name; }
    QLineEdit *textField() const { return m_text; }
    // Button(0) ... Button(6): New, Edit, Assign or Insert, Delete, Close or
    // Cancel, Help, Save.
    QPushButton *button(int index) const { return m_buttons[index]; }

    void pressNew();
    void pressEdit();
    void pressThird(); // Assign or Insert
    void pressDelete();
    void pressCloseOrCancel();
    void pressSave();

    void done(int result) override;

private:
    // The buttons, and the fields below the list, in their words for the mode.
    void buildButtons(const ListDialogWords &words);
    void buildFields(const ListDialogWords &words);
    void enterEditState();
    void enterBrowseState();
    void showNames();
    void onSelection();
    void assign();
    void insert();
    int selectedRow() const;

    // Combo2 of the macro bar, in macro mode only.
    int takeFromMacroBar(const QString &name);
    void putOnMacroBar(int index, const QString &name);
    void showFirstMacro();

    ListDialogMode m_mode;
    NameList m_names;
    bool m_editState = false;
    bool m_closing = false;
    int m_comboRow = -1; // where the entry under edit stood in Combo2

    QListWidget *m_list;
    QWidget *m_fields;
    QLabel *m_nameLabel;
    QLabel *m_textLabel;
    QLineEdit *m_name;
    QLineEdit *m_text;
    QPushButton *m_buttons[7];
};

// The Tools menu's Macro... and URL Manager... and the macro bar's sixteenth
// button: the dialog in the mode the dialog mode asks for.
void ShowMacroForm();
