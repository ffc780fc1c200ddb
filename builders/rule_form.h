#pragma once

#include "builders/builder_dialog.h"
#include "builders/horizontal_rule.h"

#include <array>

class QFrame;
class QGroupBox;
class QLayout;
class QLabel;
class QLineEdit;
class QRadioButton;

// `RuleForm`: the horizontal rule builder (Insert > Horizontal Rule...).
class RuleForm : public BuilderDialog {
    Q_OBJECT

public:
    explicit RuleForm(QWidget *parent = nullptr);

    RuleFields fields() const;

    // The buttons' handlers (tests drive them too).
    void pressOk();
    void pressCancel();

private:
    // The frames and the buttons, one helper each.
    QGroupBox *makeSizeFrame();
    QGroupBox *makeWidthFrame();
    QGroupBox *makeAlignFrame();
    QGroupBox *makeImageFrame();
    QGroupBox *makeNoteFrame();
    QGroupBox *makeExampleFrame();
    QLayout *makeButtons();
    void tidyImage();
    void setSize(int size);
    void setWidth(int width);
    void updatePreview();

    int m_size = 1;
    int m_width = 500;
    QLabel *m_sizeLabel;
    QLabel *m_widthLabel;
    std::array<QRadioButton *, 3> m_options;
    QLineEdit *m_image;
    QWidget *m_example;
    QFrame *m_shape;
};

// Insert > Horizontal Rule...: shows the rule builder.
void ShowRuleForm();
