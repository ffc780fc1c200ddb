#pragma once

#include "builders/builder_dialog.h"
#include "builders/form_builder.h"

#include <QList>

#include <array>
#include <utility>

class QCheckBox;
class QComboBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QStackedWidget;

// `FormTag`: the form builder. As the form wizard it leads through nine pages
// and inserts a whole form; opened for one purpose (the Insert > Form items)
// it shows one page and inserts a form tag pair or one group of elements.
// However it closes, the URL of its first page goes to the URL list.
class FormBuilderForm : public BuilderDialog {
    Q_OBJECT

public:
    explicit FormBuilderForm(FormPurpose purpose, QWidget *parent = nullptr);

    FormPurpose purpose() const { return m_purpose; }
    int page() const { return m_page; }
    FormFields fields() const;
    FormLists lists() const;
    const FormOrder &order() const { return m_order; }

    // The controls' handlers (tests drive them too).
    void pressClose(); // "Close", "Insert Form" or "OK"
    void pressNext();  // "Next >>" or "Cancel"
    void pressBack();  // "<< Back"
    void addToList();
    void placeGroup(FormGroup group);
    void clearOrder();

    void done(int result) override;

private:
    // One builder per page, in page order, then the buttons.
    void addUrlPage();
    void addMethodPage();
    void addCheckboxPage();
    void addFieldPages();
    void addSelectionPage();
    void addButtonPage();
    void addOrderPage();
    void buildButtons();
    // A label numbered in the order the pages create them.
    QLabel *caption(QWidget *parent, const QString &text, QWidget *buddy);
    // An element page: a row of options when it has some (`top`), its
    // fields in rows and the element list of `group` below them (none for -1).
    QGridLayout *fieldRows(QGroupBox *page, const QList<std::pair<int, const char *>> &fields, int group,
                           QWidget *top = nullptr);
    QGroupBox *makePage(int page, const QString &caption);
    QLineEdit *makeField(QWidget *parent, int index, const QString &caption);
    void goToPage(int page);
    void applyButtons();
    void focusFirstField();
    void lowerCaseNames();
    void setTextFields(const FormFields &fields);
    void fieldChanged();
    void showOrder();
    void insertWizard();
    void insertSingle();

    FormPurpose m_purpose;
    int m_page = 0;
    FormOrder m_order;
    bool m_recorded = false;
    int m_labelCount = 0;

    QStackedWidget *m_pages;
    std::array<QGroupBox *, FormPageCount> m_frames{};
    std::array<QLineEdit *, 16> m_text{};
    QComboBox *m_url;
    QRadioButton *m_post;
    QRadioButton *m_get;
    QRadioButton *m_checked;
    QRadioButton *m_unchecked;
    QCheckBox *m_multiple;
    std::array<QListWidget *, FormGroupCount> m_lists{};
    std::array<QCheckBox *, FormGroupCount> m_orderBoxes{};
    std::array<QLabel *, FormGroupCount> m_slots{};
    QPushButton *m_add;
    QPushButton *m_closeButton;
    QPushButton *m_nextButton;
    QPushButton *m_backButton;
};

// Insert > Form > ...: the form builder for the purpose the dialog mode names.
void ShowFormBuilder();
