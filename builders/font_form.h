#pragma once

#include "builders/builder_dialog.h"
#include "builders/font_tag.h"

#include <array>

class QComboBox;
class QLabel;
class QLineEdit;
class QStringListModel;

// `FormatText`: the font dialog (Format > Font...). Its four face lists show
// the fonts it is given, in their order.
class FontForm : public BuilderDialog {
    Q_OBJECT

public:
    explicit FontForm(const QStringList &fonts, QWidget *parent = nullptr);

    FontFields fields() const;

    // The controls' handlers (tests drive them too).
    void chooseColour();
    void pressOk();

    void done(int result) override;

protected:
    void changeEvent(QEvent *event) override;

private:
    void showExample(const QString &family);

    QComboBox *m_size;
    std::array<QComboBox *, 4> m_faces;
    QStringListModel *m_fonts;
    QLineEdit *m_colour;
    std::array<QLabel *, 2> m_example;
    bool m_closing = false;
};

// Format > Font...: the font dialog with the screen's fonts.
void ShowFontForm();
