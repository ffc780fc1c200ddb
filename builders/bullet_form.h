#pragma once

#include "builders/builder_dialog.h"

#include <array>

class QRadioButton;

// The bullet pictures beside the program, by colour.
enum class BulletColour { Red, Green, Blue };
QString BulletPicture(BulletColour colour); // "red.gif", "green.gif", "blue.gif"

// `BulletForm` ("Choose Bullet Colour"): the colour of the picture bullets
// for the list the tool bar makes from the selected lines. Red at first.
class BulletForm : public BuilderDialog {
    Q_OBJECT

public:
    explicit BulletForm(QWidget *parent = nullptr);

    BulletColour colour() const;

    void pressOk();

private:
    std::array<QRadioButton *, 3> m_options{};
};

// The tool bar's bullet list button, once it has checked the document and
// the selection.
void ShowBulletForm();
