#pragma once

#include "builders/builder_dialog.h"
#include "builders/custom_table.h"

#include <array>
#include <functional>

class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;
class QListWidget;
class QStackedWidget;

// `TableForm` ("Custom Table"): the table's own values, its caption and ten
// row slots, one shown at a time (the "Edit Row" spin), each keeping its
// values while hidden. OK types the table below the caret's line; View
// Table shows it in the browser and leaves the dialog open.
class TableForm : public BuilderDialog {
    Q_OBJECT

public:
    explicit TableForm(QWidget *parent = nullptr);

    TableFields fields() const;
    int currentRow() const { return m_row; } // 1 to 10

    // The controls' handlers (tests drive them too).
    void showRow(int row);
    void addCell();
    void pressOk();
    void viewTable();

private:
    // The spins of the table (by Label1 index) and of the visible row.
    enum class TableValue { Width, Border, Spacing, Padding };
    enum class RowValue { HeadRowSpan, HeadColSpan, HeadWidth, DataRowSpan, DataColSpan };

    struct RowControls {
        QComboBox *combo[6]; // Combo1 .. Combo6
        QLineEdit *heading;  // Text2
        QLineEdit *entry;    // Text3
        QListWidget *cells;  // List1
        QLabel *spins[5];    // Label2 .. Label6, by RowValue
    };

    // The frames and spin buttons are numbered in the order they are made.
    QGroupBox *nextFrame(QWidget *parent, const QString &caption);
    Spin nextSpin(QWidget *parent, std::function<void()> up, std::function<void()> down);
    // One builder per part of the window, in the order they are made.
    QHBoxLayout *buildTableRow();
    QGroupBox *buildCaptionFrame();
    QGroupBox *buildEditRowFrame();
    void buildRowFrame();
    QGroupBox *buildHeadingFrame();
    QGroupBox *buildDataFrame();
    // A frame of one alignment box per row slot (Combo<index + 1>).
    QGroupBox *alignmentFrame(QWidget *parent, int index, bool isVertical);
    // A frame of one spin value per row slot, named `label`, and its arrows.
    QGroupBox *rowSpinFrame(QWidget *parent, RowValue which, const char *label, const QString &caption);
    void stepTable(TableValue which, bool up);
    void stepRow(RowValue which, bool up);
    QStackedWidget *rowStack(QWidget *parent);

    int m_row = 1;
    int m_frameCount = 0;
    int m_spinButtonCount = 0;
    std::array<QString, 4> m_table;                // by TableValue
    std::array<std::array<QString, 5>, 10> m_rows; // by slot, then RowValue
    std::array<QLabel *, 5> m_tableLabels{};       // Label1(0) .. Label1(4)
    QLineEdit *m_caption;
    QGroupBox *m_rowFrame;
    std::array<RowControls, 10> m_slots{};
    QList<QStackedWidget *> m_stacks;
};

// Insert > Custom Table... and its tool button.
void ShowTableForm();

// The messages of View Table.
inline const QString NoBrowserMessage =
    QStringLiteral("The browser path has not been set.\n\nSet the browser path in the Run menu and try again.");
inline const QString BrowserRunningMessage =
    QStringLiteral("Your browser is already running.\n\nPlease close the browser and try again.");
