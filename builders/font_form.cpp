/*
 * Builds an opening FONT tag from a size, four font choices and a colour, and applies it to the
 * active text box. The constructor fills the controls from the font names it is given; on OK,
 * fields() gathers them, FontOpeningTag composes the tag and the base class's insertion sequence
 * runs InsertFontTag. The colour can be typed or come back from the colour picker through a
 * callback. When the form becomes active again it locks the main window once more, until m_closing
 * says that it is on its way out.
 */
#include "builders/font_form.h"

#include "builders/builder_commands.h"
#include "builders/colour_picker.h"
#include "builders/insertion.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/dialog_mode.h"
#include "core/program.h"
#include "documents/document_services.h"
#include "platform/screen.h"

#include <QComboBox>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QPointer>
#include <QPushButton>
#include <QStringListModel>
#include <QVBoxLayout>

namespace {

const char *const kChoices[4] = {"1st Choice:", "2nd Choice:", "3rd Choice:", "4th Choice:"};

QGroupBox *frame(QWidget *parent, const QString &name, const QString &caption)
{
    auto *f = new QGroupBox(caption, parent);
    f->setObjectName(name);
    f->setAccessibleName(caption);
    return f;
}

QComboBox *dropDown(QWidget *parent, const QString &name, const QString &caption)
{
    auto *c = new QComboBox(parent);
    c->setObjectName(name);
    c->setAccessibleName(caption);
    // Long font names must not stretch the dialog, however many there are.
    c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    // Under this policy the width follows these 22 characters and not the longest entry.
    c->setMinimumContentsLength(22);
    return c;
}

} // namespace

FontForm::FontForm(const QStringList &fonts, QWidget *parent)
    : BuilderDialog(QStringLiteral("FormatText"), QStringLiteral("Font"), parent)
{
    // Lasts until the constructor returns, so it also covers filling the lists.
    platform::screen::Hourglass busy;
    auto *grid = new QGridLayout(this);

    auto *sizeFrame = frame(this, QStringLiteral("Frame1(0)"), QStringLiteral("Font Size"));
    m_size = new QComboBox(sizeFrame);
    m_size->setObjectName(QStringLiteral("Combo1(0)"));
    m_size->setAccessibleName(sizeFrame->title());
    m_size->addItems(FontTagSizes());
    m_size->setCurrentIndex(0);
    (new QVBoxLayout(sizeFrame))->addWidget(m_size);

    auto *faceFrame = frame(this, QStringLiteral("Frame1(1)"), QStringLiteral("Font"));
    auto *faceGrid = new QGridLayout(faceFrame);
    // One list of names serves the four choices.
    const QStringList faces = FontFaceNames(fonts);
    // Sharing the model shares only the names; each box keeps its own current entry, so the four
    // choices stay independent.
    m_fonts = new QStringListModel(faces, this);
    for (int i = 0; i < 4; ++i) {
        const QString caption = QLatin1String(kChoices[i]);
        auto *l = new QLabel(caption, faceFrame);
        l->setObjectName(QStringLiteral("Label1(%1)").arg(i));
        l->setAccessibleName(caption);
        // The numbers are shifted by one because Combo1(0) is the size box: the face boxes are
        // Combo1(1) to Combo1(4), beside Label1(0) to Label1(3). The spoken name loses its colon,
        // so "1st Choice:" is read as "1st Choice".
        QComboBox *c = dropDown(faceFrame, QStringLiteral("Combo1(%1)").arg(i + 1), QString(caption).remove(':'));
        c->setModel(m_fonts);
        // Comes after setModel because the index refers to the model's rows. With no names, -1
        // leaves the box without a choice.
        c->setCurrentIndex(faces.isEmpty() ? -1 : 0);
        l->setBuddy(c);
        // activated is emitted for the user's choices and not for setCurrentIndex, so filling the
        // boxes does not touch the example. Choosing the entry already shown counts too and brings
        // that font back into the example.
        connect(c, &QComboBox::activated, this, [this, c] { showExample(c->currentText()); });
        faceGrid->addWidget(l, i, 0);
        faceGrid->addWidget(c, i, 1);
        m_faces[size_t(i)] = c;
    }

    auto *colourFrame = frame(this, QStringLiteral("Frame1(2)"), QStringLiteral("Font Colour"));
    auto *colour = new QHBoxLayout(colourFrame);
    m_colour = new QLineEdit(colourFrame);
    m_colour->setObjectName(QStringLiteral("Text1"));
    m_colour->setAccessibleName(colourFrame->title());
    colour->addWidget(m_colour, 1);
    QPushButton *choose = makeButton(colourFrame, QStringLiteral("Command1(3)"), QStringLiteral("Choose Colour"));
    connect(choose, &QPushButton::clicked, this, &FontForm::chooseColour);
    colour->addWidget(choose);

    auto *exampleFrame = frame(this, QStringLiteral("Frame1(3)"), QStringLiteral("Example"));
    auto *example = new QHBoxLayout(exampleFrame);
    const char *const letters[2] = {"ABC", "abc"};
    for (int i = 0; i < 2; ++i) {
        auto *l = new QLabel(QLatin1String(letters[i]), exampleFrame);
        l->setObjectName(QStringLiteral("Label2(%1)").arg(i));
        l->setAccessibleName(QLatin1String(letters[i]));
        l->setAlignment(Qt::AlignCenter);
        l->setMinimumHeight(40);
        QFont f = l->font();
        f.setPointSize(18);
        l->setFont(f);
        example->addWidget(l);
        m_example[size_t(i)] = l;
    }
    // The boxes were set without emitting activated, so the first name has to be shown explicitly.
    if (!faces.isEmpty())
        showExample(faces.first());

    QPushButton *ok = makeButton(this, QStringLiteral("Command1(0)"), QStringLiteral("OK"));
    QPushButton *cancel = makeButton(this, QStringLiteral("Command1(1)"), QStringLiteral("Cancel"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &FontForm::pressOk);
    connect(cancel, &QPushButton::clicked, this, &FontForm::reject);

    grid->addWidget(sizeFrame, 0, 0);
    grid->addWidget(faceFrame, 1, 0);
    grid->addWidget(colourFrame, 2, 0);
    grid->addWidget(exampleFrame, 3, 0);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addStretch();
    // Row 0, column 1, spanning four rows: the buttons stand beside all four frames.
    grid->addLayout(buttons, 0, 1, 4, 1);
}

FontFields FontForm::fields() const
{
    FontFields f;
    f.size = m_size->currentText();
    f.colour = m_colour->text();
    // Keeps the order of the choices, first to fourth. A box without an entry gives an empty
    // string.
    for (size_t i = 0; i < m_faces.size(); ++i)
        f.faces[i] = m_faces[i]->currentText();
    return f;
}

void FontForm::showExample(const QString &family)
{
    // A name the screen does not know leaves the letters as they are.
    IgnoreErrors([this, &family] {
        for (QLabel *l : m_example) {
            // Starts from the label's present font and changes the family alone, so the size of 18
            // points set in the constructor is kept.
            QFont f = l->font();
            f.setFamily(family);
            l->setFont(f);
        }
    });
}

void FontForm::chooseColour()
{
    // The callback runs later, when the picker is accepted. The guarded pointer is null if the
    // text box has been destroyed by then, and the colour is dropped.
    ShowColourPicker(ColourPickerKind::FontColour, this, [box = QPointer<QLineEdit>(m_colour)](const PickedColour &c) {
        if (box)
            box->setText(c.text);
    });
}

void FontForm::pressOk()
{
    // The tag is composed while the dialog is still open and copied into the lambda.
    // ActiveTextBox() is called inside it, after the base class has unlocked the documents and
    // given the current one the focus.
    const QString open = FontOpeningTag(fields());
    insertAndClose([open] { InsertFontTag(ActiveTextBox(), open); });
}

// ActivationChange arrives on losing activation as well as on gaining it; isActiveWindow() keeps
// only the gain. The visibility test leaves the first lock to showBuilder.
void FontForm::changeEvent(QEvent *event)
{
    // Back from the colour picker (or a message) the documents stay locked.
    if (event->type() == QEvent::ActivationChange && isActiveWindow() && isVisible() && !m_closing) {
        DisableMainWindow();
        if (QWidget *documents = program().frame.mdi)
            documents->setEnabled(false);
    }
    BuilderDialog::changeEvent(event);
}

void FontForm::done(int result)
{
    // Must come before the base class unlocks. An activation change during closing would otherwise
    // disable the main window again with no dialog left to enable it.
    m_closing = true;
    // The colour picker sets a dialog mode; clearing it here keeps it from outlasting the form.
    SetDialogMode(DialogMode::None);
    BuilderDialog::done(result);
}

void ShowFontForm()
{
    // The font names are asked for at each opening, and the form works from that list for as long
    // as it is open.
    BuilderDialog::open<FontForm>(platform::screen::fonts());
}

void registerFontForm()
{
    RegisterCommands({
        {cmd::FontForm, &ShowFontForm},
    });
}
