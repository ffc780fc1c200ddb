#pragma once

#include "builders/builder_dialog.h"
#include "builders/lists.h"

#include <array>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QRadioButton;
class QWidget;

// `ListForm`: the list builder (Insert > List...). First only the list type
// shows; choosing it grows the window to the item editor. Ten item slots,
// one shown at a time, keep their values while hidden.
class ListForm : public BuilderDialog {
    Q_OBJECT

public:
    explicit ListForm(QWidget *parent = nullptr);

    // What the fields say now.
    ListFields fields() const;
    int currentItem() const { return m_item; }

    // The controls' handlers (tests drive them too).
    void chooseType(ListFields::Kind kind);
    void showItem(int item); // 1 to 10
    void addSubItem();
    void pressOk();

private:
    struct SlotControls {
        QLineEdit *text1;
        QLineEdit *text2;
        QListWidget *list1;
        QComboBox *combo2;
        QLabel *label2;
        QLineEdit *text3;
    };

    // One builder per part of the window: the list type first, then the
    // panel it opens into, then the buttons.
    void buildTypeFrame();
    void buildPanel();
    void buildMainFrames();
    void buildItemFrames();
    void buildButtons();
    void recaption();
    void grow();

    ListFields::Kind m_kind = ListFields::Kind::None;
    int m_item = 1;
    QGroupBox *m_typeFrame;
    std::array<QRadioButton *, 3> m_options;
    QWidget *m_panel;
    QComboBox *m_mainType;
    QLabel *m_mainStart;
    QLabel *m_itemNumber;
    QGroupBox *m_mainTypeFrame;
    QGroupBox *m_mainStartFrame;
    QGroupBox *m_itemFrame;
    QGroupBox *m_itemNumberFrame;
    QGroupBox *m_subFrame;
    QGroupBox *m_subTypeFrame;
    QGroupBox *m_subStartFrame;
    QGroupBox *m_definitionFrame;
    QPushButton *m_add;
    QPushButton *m_ok;
    QPushButton *m_cancel;
    QPushButton *m_help;
    std::array<SlotControls, 10> m_slots;
};

// Insert > List...: shows the list builder.
void ShowListForm();
