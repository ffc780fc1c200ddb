/*
 * Runs the dialog that builds a horizontal rule tag. Size and width are kept in members and
 * mirrored in labels, while alignment and image name live in their controls; fields() gathers all
 * four for both the preview and the final tag. Changing size, width or alignment redraws the
 * example through updatePreview, which the image name does not affect. OK tidies the image name
 * first, then composes the tag, and either keeps the dialog open on a refusal or inserts the tag
 * and closes.
 */
#include "builders/rule_form.h"

#include "builders/builder_commands.h"
#include "builders/insertion.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/messages.h"
#include "documents/open_documents.h"

#include <QFrame>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QVBoxLayout>

namespace {

// Design lengths are in twips, 15 to a pixel.
constexpr int kTwips = 15;
// The division gives an example area of 291 by 32 pixels. updatePreview centres the shape against
// the same height constant, so the area and the drawing must keep sharing it.
constexpr int kExampleWidth = 4365 / kTwips;
constexpr int kExampleHeight = 480 / kTwips;

const QString kNote = QStringLiteral("If you enter a filename (GIF File) for the Image. Size, Width and Align will be "
                                     "ignored. The Image file should also be moved to the directory of your HTML "
                                     "file.");

} // namespace

RuleForm::RuleForm(QWidget *parent)
    : BuilderDialog(QStringLiteral("RuleForm"), QStringLiteral("Horizontal Rule"), parent)
{
    // Made in the order the keys go through them.
    QGroupBox *sizeFrame = makeSizeFrame();
    QGroupBox *widthFrame = makeWidthFrame();
    QGroupBox *alignFrame = makeAlignFrame();
    QGroupBox *imageFrame = makeImageFrame();
    QGroupBox *noteFrame = makeNoteFrame();
    QGroupBox *exampleFrame = makeExampleFrame();
    QLayout *buttons = makeButtons();

    auto *grid = new QGridLayout(this);
    grid->addWidget(sizeFrame, 0, 0);
    grid->addWidget(widthFrame, 0, 1);
    grid->addWidget(alignFrame, 0, 2);
    grid->addWidget(imageFrame, 1, 0, 1, 3);
    grid->addWidget(noteFrame, 2, 0, 1, 3);
    grid->addWidget(exampleFrame, 3, 0, 1, 3);
    grid->addLayout(buttons, 0, 3, 4, 1);

    // Comes after all the make functions because it reads the options and the image box through
    // fields() and moves the shape, and these exist only once those functions have run.
    updatePreview();
}

QGroupBox *RuleForm::makeSizeFrame()
{
    auto *sizeFrame = makeFrame(this, QStringLiteral("Frame1(0)"), QStringLiteral("Size"));
    m_sizeLabel =
        makeSpinValue(sizeFrame, QStringLiteral("Label1(1)"), QString::number(m_size), sizeFrame->title(), 40);
    // The handlers read m_size when an arrow is pressed, not when the spin is made, so each press
    // steps from the current value.
    const Spin sizeSpin = makeSpin(
        sizeFrame, QStringLiteral("ArrowButton(0)"), QStringLiteral("ArrowButton(1)"),
        [this] { setSize(RuleSizeUp(m_size)); }, [this] { setSize(RuleSizeDown(m_size)); });
    (new QHBoxLayout(sizeFrame))->addWidget(spinRow(m_sizeLabel, sizeSpin));
    return sizeFrame;
}

QGroupBox *RuleForm::makeWidthFrame()
{
    auto *widthFrame = makeFrame(this, QStringLiteral("Frame1(1)"), QStringLiteral("Width"));
    m_widthLabel =
        makeSpinValue(widthFrame, QStringLiteral("Label1(2)"), QString::number(m_width), widthFrame->title(), 40);
    const Spin widthSpin = makeSpin(
        widthFrame, QStringLiteral("ArrowButton(2)"), QStringLiteral("ArrowButton(3)"),
        [this] { setWidth(RuleWidthUp(m_width)); }, [this] { setWidth(RuleWidthDown(m_width)); });
    (new QHBoxLayout(widthFrame))->addWidget(spinRow(m_widthLabel, widthSpin));
    return widthFrame;
}

QGroupBox *RuleForm::makeAlignFrame()
{
    auto *alignFrame = makeFrame(this, QStringLiteral("Frame1(2)"), QStringLiteral("Align"));
    auto *alignLayout = new QHBoxLayout(alignFrame);
    const char *const captions[3] = {"Left", "Center", "Right"};
    for (int i = 0; i < 3; ++i) {
        auto *option = new QRadioButton(QLatin1String(captions[i]), alignFrame);
        option->setObjectName(QStringLiteral("Option1(%1)").arg(i));
        option->setAccessibleName(QLatin1String(captions[i]));
        alignLayout->addWidget(option);
        // The default is set before the signal is connected. A toggled signal at this point would
        // run updatePreview while later entries of m_options are unset and the image box and shape
        // are not yet made.
        option->setChecked(i == 1);
        connect(option, &QRadioButton::toggled, this, [this](bool on) {
            // A new choice toggles two buttons, the old one off and the new one on. Reacting only
            // to the one going on redraws once per change.
            if (on)
                updatePreview();
        });
        m_options[size_t(i)] = option;
    }
    return alignFrame;
}

QGroupBox *RuleForm::makeImageFrame()
{
    auto *imageFrame = makeFrame(this, QStringLiteral("Frame1(3)"), QStringLiteral("Image"));
    m_image = new QLineEdit(imageFrame);
    m_image->setObjectName(QStringLiteral("Text1"));
    m_image->setAccessibleName(QStringLiteral("Image"));
    (new QVBoxLayout(imageFrame))->addWidget(m_image);
    return imageFrame;
}

QGroupBox *RuleForm::makeNoteFrame()
{
    auto *noteFrame = makeFrame(this, QStringLiteral("Frame1(4)"), QStringLiteral("Note"));
    auto *note = new QLabel(kNote, noteFrame);
    note->setObjectName(QStringLiteral("Label2"));
    note->setAccessibleName(kNote);
    note->setWordWrap(true);
    (new QVBoxLayout(noteFrame))->addWidget(note);
    return noteFrame;
}

QGroupBox *RuleForm::makeExampleFrame()
{
    auto *exampleFrame = makeFrame(this, QStringLiteral("Frame1(5)"), QStringLiteral("Example"));
    m_example = new QWidget(exampleFrame);
    m_example->setObjectName(QStringLiteral("Picture1"));
    m_example->setAccessibleName(QStringLiteral("Example"));
    m_example->setFixedSize(kExampleWidth, kExampleHeight);
    // The shape is a child of the example area without a layout, so the geometry that
    // updatePreview sets, in the area's own coordinates, is not overruled.
    m_shape = new QFrame(m_example);
    m_shape->setObjectName(QStringLiteral("Shape1"));
    m_shape->setAccessibleName(QStringLiteral("Example"));
    m_shape->setFrameShape(QFrame::Box);
    m_shape->setAutoFillBackground(true);
    // A role, not a copied colour, so that the example follows a palette change.
    m_shape->setBackgroundRole(QPalette::Mid);
    (new QVBoxLayout(exampleFrame))->addWidget(m_example);
    return exampleFrame;
}

QLayout *RuleForm::makeButtons()
{
    QPushButton *ok = makeButton(this, QStringLiteral("Button(0)"), QStringLiteral("OK"));
    QPushButton *cancel = makeButton(this, QStringLiteral("Button(1)"), QStringLiteral("Cancel"));
    QPushButton *help = makeHelpButton(this, QStringLiteral("Button(2)"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &RuleForm::pressOk);
    connect(cancel, &QPushButton::clicked, this, &RuleForm::pressCancel);
    // The base button opens the help; the box is tidied as for the others.
    connect(help, &QPushButton::pressed, this, &RuleForm::tidyImage);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(help);
    buttons->addStretch();
    return buttons;
}

// The alignment is passed on as the caption of the checked option, so the captions in
// makeAlignFrame double as values for ComputeRulePreview and ComposeRule. Rewording or translating
// one changes what they receive. The image name is taken as it stands in the box.
RuleFields RuleForm::fields() const
{
    RuleFields f;
    f.size = m_size;
    f.width = m_width;
    for (const QRadioButton *option : m_options) {
        if (option->isChecked())
            f.align = option->text();
    }
    f.image = m_image->text();
    return f;
}

// Keeps member, label and preview in step. The number is taken as given, without a range check;
// the arrows get theirs from RuleSizeUp and RuleSizeDown.
void RuleForm::setSize(int size)
{
    m_size = size;
    m_sizeLabel->setText(QString::number(size));
    updatePreview();
}

void RuleForm::setWidth(int width)
{
    m_width = width;
    m_widthLabel->setText(QString::number(width));
    updatePreview();
}

void RuleForm::updatePreview()
{
    const RuleFields f = fields();
    const RulePreview p = ComputeRulePreview(f.size, f.width, f.align);
    // Less than 15 twips would divide to 0 and the rule would vanish, so at least one pixel is
    // kept. A height of 45 twips gives 3 pixels, placed (32 - 3) / 2 = 14 pixels from the top.
    const int height = std::max(1, p.height / kTwips);
    m_shape->setGeometry(p.left / kTwips, (kExampleHeight - height) / 2, p.width / kTwips, height);
}

void RuleForm::tidyImage()
{
    const QString tidy = TidyRuleImage(m_image->text(), PageDirectory());
    // Writes back only a real change, because setText moves the cursor to the end and clears the
    // box's undo history.
    if (tidy != m_image->text())
        m_image->setText(tidy);
}

void RuleForm::pressOk()
{
    tidyImage();
    // The fields are read after the tidying, so ComposeRule judges the name the user now sees in
    // the box. When it refuses, the name is left selected, ready to be typed over.
    const RuleResult r = ComposeRule(fields());
    if (r.refused) {
        Inform(NotGifMessage);
        m_image->setFocus();
        m_image->selectAll();
        return;
    }
    // The closure holds its own copy of the tag, so it does not depend on the dialog or on r when
    // insertAndClose runs it.
    const QString tag = r.tag;
    insertAndClose([tag] { TypeKeys(Literal(tag)); });
}

void RuleForm::pressCancel()
{
    tidyImage();
    reject();
}

void ShowRuleForm()
{
    BuilderDialog::open<RuleForm>();
}

// Ties the HorizontalRule command to the form; it has to run before that command can open the
// dialog.
void registerRuleForm()
{
    RegisterCommands({
        {cmd::HorizontalRule, &ShowRuleForm},
    });
}
