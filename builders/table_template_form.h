#pragma once

#include "builders/builder_dialog.h"
#include "builders/table_templates.h"

#include <QPixmap>

#include <array>

class QButtonGroup;
class QComboBox;
class QFrame;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QScrollBar;
class QTimer;
class QVBoxLayout;
class TemplateCellPanel;
class TemplateTabStrip;

// The four pages of the settings area, by tab label.
enum class TemplateTab { Caption = 0, TableAlignment = 1, CellAlignment = 2, CellColour = 3 };

// The four table settings, by the index of their scroll bar (HScroll1(4)
// to HScroll1(7)).
enum class TemplateSetting { Width = 4, Border = 5, Spacing = 6, Padding = 7 };

// `TableTemplate` ("Table Templates"): one of ten fixed layouts drawn as a
// grid of cells. A click on a cell opens the cell editor under it, whose
// content types hand the editor to the image and hyperlink builders; a
// cell's content can be dragged onto another cell (copied) or onto the bin
// (the source is emptied). Contents stay with their cell number when the
// template changes. OK types the table at the caret.
class TableTemplateForm : public BuilderDialog {
    Q_OBJECT

public:
    explicit TableTemplateForm(QWidget *parent = nullptr);

    TemplateFields fields() const;
    int templateIndex() const { return m_fields.templateIndex; }
    int currentCell() const { return m_current; } // -1 before a cell is clicked
    TemplateTab activeTab() const { return m_tab; }

    // The controls' handlers (tests drive them too).
    void chooseTemplate(int index);
    void editCell(int cell);
    void pressCellOk();
    // Delete on a cell: its content goes, as when it is dropped on the bin.
    void emptyCell(int cell);
    void chooseContentType(int index);
    void showTab(TemplateTab tab);
    void chooseAlignment(bool vertical, int index);
    void chooseColour();
    void pressOk();

    // Dragging a cell's content with the mouse, inside this dialog: the
    // cell pressed starts it once the mouse has moved far enough, and gets
    // the moves and the release. Over another cell the content is copied
    // there; over the bin the source is emptied; anywhere else nothing
    // happens. Escape cancels it.
    bool beginDrag(int cell, const QPoint &globalPos);
    void dragMoved(const QPoint &globalPos);
    void endDrag(const QPoint &globalPos);
    void cancelDrag();
    bool dragging() const { return m_dragSource >= 0; }

    // The pointer pictures while dragging.
    static QPixmap dropPicture();
    static QPixmap noDropPicture();

protected:
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void closing() override;

private:
    // One builder per part of the frame.
    void buildGrid();
    QVBoxLayout *buildSideColumn();
    void buildValueFrame();
    QGroupBox *buildSettings();
    QWidget *buildSettingsPage(QGroupBox *settings);
    QGroupBox *alignmentFrame(QWidget *page, const QString &name, const QString &caption, const char *option,
                              const char *const (&labels)[4], bool vertical, QButtonGroup *&group);
    void buildCellEditor();
    void settingMoved(TemplateSetting setting, int value);
    void showCell(int cell);
    void placeEditor();
    void restoreTypingLimit();
    // Where a drag would land: a cell of the template shown (other than the
    // source), the bin (kBin), or nowhere (-1).
    int dropTargetAt(const QPoint &globalPos) const;

    TemplateFields m_fields;
    TemplateTab m_tab = TemplateTab::Caption;
    int m_current = -1;
    bool m_closing = false;
    int m_dragSource = -1;

    QGroupBox *m_grid;
    std::array<TemplateCellPanel *, TemplateCellCount> m_cells{};
    QComboBox *m_templates;
    std::array<QScrollBar *, 4> m_bars{};
    std::array<QGroupBox *, 4> m_barFrames{};
    QGroupBox *m_valueFrame;
    QLabel *m_value;
    QTimer *m_valueTimer;
    TemplateTabStrip *m_strip;
    QLineEdit *m_caption;
    QGroupBox *m_horizontalFrame;
    QGroupBox *m_verticalFrame;
    QButtonGroup *m_horizontal;
    QButtonGroup *m_vertical;
    QPushButton *m_colourButton;
    QLabel *m_swatch;
    QLabel *m_colourText;
    QLabel *m_bin;
    QFrame *m_editor;
    QComboBox *m_contentType;
    QLineEdit *m_text;
    QPushButton *m_cellOk;
};

// Insert > Table Template... and its tool button.
void ShowTableTemplateForm();
