/*
 * Asks for a bullet colour and turns the selected lines into a list that uses the matching
 * picture. pressOk reads the colour from the radio buttons, maps it to a file name, stores that
 * name in the program's shared state and passes it to ListFromSelection through the base class's
 * insertion sequence. The dialog opens through its command, which registerBulletForm must have
 * registered first.
 */
#include "builders/bullet_form.h"

#include "builders/builder_commands.h"
#include "builders/lists.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/program.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace {

// "appropiate" and the double blank as the original wrote them.
const QString kNote = QStringLiteral("Tagsmith will copy the appropiate  GIF file (red.gif, green.gif or blue.gif) to "
                                     "your HTML file directory. Remember to include this file when you upload your "
                                     "HTML file to your Web site.");

// The frame of the colours and the note share the design width.
constexpr int kNoteWidth = 3615 / 15;

} // namespace

// Red leaves the switch for the final return, which also answers for a value outside the
// enumeration. With no default label, a compiler that checks switches can point out a colour added
// later.
QString BulletPicture(BulletColour colour)
{
    switch (colour) {
    case BulletColour::Red:
        break;
    case BulletColour::Green:
        return QStringLiteral("green.gif");
    case BulletColour::Blue:
        return QStringLiteral("blue.gif");
    }
    return QStringLiteral("red.gif");
}

BulletForm::BulletForm(QWidget *parent)
    : BuilderDialog(QStringLiteral("BulletForm"), QStringLiteral("Choose Bullet Colour"), parent)
{
    auto *colours = new QHBoxLayout;
    const char *const captions[3] = {"Red", "Green", "Blue"};
    // The position in m_options is what colour() tests: 0 is red, 1 green, 2 blue. Reordering the
    // captions means changing colour() as well. Sharing the dialog as parent makes the buttons
    // exclude one another.
    for (int i = 0; i < 3; ++i) {
        auto *o = new QRadioButton(QLatin1String(captions[i]), this);
        o->setObjectName(QStringLiteral("Option3D1(%1)").arg(i));
        o->setAccessibleName(QLatin1String(captions[i]));
        colours->addWidget(o);
        m_options[size_t(i)] = o;
    }
    m_options[0]->setChecked(true);

    QGroupBox *noteFrame = makeFrame(this, QStringLiteral("Frame3D1"), QStringLiteral("Note"));
    auto *note = new QLabel(kNote, noteFrame);
    note->setObjectName(QStringLiteral("Label1"));
    note->setAccessibleName(kNote);
    note->setWordWrap(true);
    note->setMinimumWidth(kNoteWidth);
    (new QVBoxLayout(noteFrame))->addWidget(note);

    QPushButton *ok = makeButton(this, QStringLiteral("Command1(0)"), QStringLiteral("OK"));
    QPushButton *cancel = makeButton(this, QStringLiteral("Command1(1)"), QStringLiteral("Cancel"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &BulletForm::pressOk);
    connect(cancel, &QPushButton::clicked, this, &BulletForm::reject);

    auto *left = new QVBoxLayout;
    left->addLayout(colours);
    left->addWidget(noteFrame);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    auto *row = new QHBoxLayout(this);
    row->addLayout(left, 1);
    row->addLayout(buttons);
    // Starting on the colours lets the arrow keys change the choice at once, while Enter still
    // presses OK, the default button.
    m_options[0]->setFocus();
}

BulletColour BulletForm::colour() const
{
    if (m_options[1]->isChecked())
        return BulletColour::Green;
    if (m_options[2]->isChecked())
        return BulletColour::Blue;
    // Red is also the answer if no button is checked.
    return BulletColour::Red;
}

void BulletForm::pressOk()
{
    const QString picture = BulletPicture(colour());
    // Stored before the insertion starts, so an error in the insertion does not prevent it. The
    // lambda below carries its own copy of the name and needs nothing from the dialog's widgets.
    program().bulletPicture = picture;
    insertAndClose([picture] { ListFromSelection(ListKind::Bullet, picture); });
}

void ShowBulletForm()
{
    BuilderDialog::open<BulletForm>();
}

void registerBulletForm()
{
    RegisterCommands({
        {cmd::BulletForm, &ShowBulletForm},
    });
}
