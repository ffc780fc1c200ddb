/*
 * Builds one dialog in three variants (plain image, linked image, thumbnail) and inserts the
 * element composed from its fields. The constructor creates every frame whatever the variant, and
 * placeFrames then lays out or hides them, so fields() can read each widget without asking which
 * variant is open. Spin values live as text in m_spins, with the labels only showing them. OK
 * passes the fields, together with the selection taken at opening, to ComposeImage. The two
 * ShowImageForm functions differ in where the variant comes from: a program-wide flag or the
 * caller.
 */
#include "builders/image_form.h"

#include "builders/builder_commands.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/dialog_mode.h"
#include "core/program.h"
#include "documents/document_services.h"
#include "documents/file_dialog.h"
#include "documents/url_list.h"

#include <QButtonGroup>
#include <QComboBox>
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
// Whole pixels: 2535 twips give 169, and the 4785 below give 319.
constexpr int kFileWidth = 2535 / kTwips;
constexpr int kThumbUrlWidth = 4785 / kTwips;

const QString kNote = QStringLiteral("All functions are optional except the image file.");

// In the order of ImageSpin, because buildSpins casts the index of a caption to that type.
const char *const kSpinCaptions[ImageSpinCount] = {"Height", "Width", "HSpace", "VSpace", "Border"};

// The index serves both as the number in the object name and as the button's id in the group. The
// caption matters beyond display: fields() returns the checked button's text as the chosen value.
QRadioButton *option(QWidget *parent, QButtonGroup *group, const QString &array, int index, const QString &caption)
{
    auto *o = new QRadioButton(caption, parent);
    o->setObjectName(QStringLiteral("%1(%2)").arg(array).arg(index));
    o->setAccessibleName(caption);
    group->addButton(o, index);
    return o;
}

} // namespace

ImageForm::ImageForm(ImageVariant variant, const BuilderTarget &target, QWidget *parent)
    : BuilderDialog(QStringLiteral("ImageForm"), ImageTitle(variant), parent), m_variant(variant)
{
    // A target that has just an owner is passed on too; an entirely empty one leaves the base
    // class with what it has.
    if (target.isSet() || target.owner)
        setTarget(target);
    // Taken once here and kept for pressOk, so the element is composed with the selection as it
    // was when the dialog opened.
    m_selection = selectionAtOpening();
    const bool thumb = variant == ImageVariant::ThumbNail;

    Frames frames;
    frames.file = buildFileFrame(thumb);
    frames.alt = buildAltFrame();
    frames.clear = buildClearFrame();
    frames.align = buildAlignFrame();
    buildSpins(frames);
    frames.url = buildUrlFrame(thumb);
    frames.note = buildNoteFrame();
    placeFrames(frames);

    m_url->addItems(UrlListEntries());
    // Adding entries to an empty combo box selects the first. Dropping the selection and the text
    // makes the box start blank, so an untouched box gives no URL to fields() or closing().
    m_url->setCurrentIndex(-1);
    m_url->clearEditText();
    m_file->setFocus();
}

QGroupBox *ImageForm::buildFileFrame(bool thumb)
{
    QGroupBox *fileFrame = makeFrame(this, QStringLiteral("Frame1(0)"),
                                     thumb ? QStringLiteral("Thumb Nail Image File") : QStringLiteral("Image File"));
    m_file = new QLineEdit(fileFrame);
    m_file->setObjectName(QStringLiteral("Text1(0)"));
    m_file->setAccessibleName(fileFrame->title());
    m_file->setMinimumWidth(kFileWidth);
    QPushButton *browseButton = makeButton(fileFrame, QStringLiteral("Button(3)"), QStringLiteral("Browse"));
    // Checked only while the dialog is being built; the button keeps this state until the dialog
    // closes.
    browseButton->setEnabled(DialogAvailable(cmd::FileDialog));
    connect(browseButton, &QPushButton::clicked, this, &ImageForm::browse);
    auto *fileRow = new QHBoxLayout(fileFrame);
    fileRow->addWidget(m_file, 1);
    fileRow->addWidget(browseButton);
    return fileFrame;
}

QGroupBox *ImageForm::buildAltFrame()
{
    QGroupBox *altFrame = makeFrame(this, QStringLiteral("Frame1(1)"), QStringLiteral("Alternative Text"));
    m_alt = new QLineEdit(altFrame);
    m_alt->setObjectName(QStringLiteral("Text1(1)"));
    m_alt->setAccessibleName(altFrame->title());
    m_alt->setMaxLength(100);
    (new QVBoxLayout(altFrame))->addWidget(m_alt);
    return altFrame;
}

QGroupBox *ImageForm::buildClearFrame()
{
    QGroupBox *clearFrame = makeFrame(this, QStringLiteral("Frame1(2)"), QStringLiteral("Clear Margin"));
    // The group is exclusive and starts with nothing checked, which leaves the value blank in
    // fields(). Once an option is chosen, the user can change to another but cannot uncheck them
    // all.
    m_clear = new QButtonGroup(this);
    auto *clearColumn = new QVBoxLayout(clearFrame);
    const QStringList clears = ClearMarginCaptions();
    for (int i = 0; i < clears.size(); ++i)
        clearColumn->addWidget(option(clearFrame, m_clear, QStringLiteral("ClearM"), i, clears.at(i)));
    clearColumn->addStretch();
    return clearFrame;
}

QGroupBox *ImageForm::buildAlignFrame()
{
    QGroupBox *alignFrame = makeFrame(this, QStringLiteral("Frame1(3)"), QStringLiteral("Alignment"));
    m_align = new QButtonGroup(this);
    auto *alignGrid = new QGridLayout(alignFrame);
    const QStringList aligns = AlignmentCaptions();
    // Fills the grid column by column, five options to each: index 6 lands in row 1 of column 1.
    for (int i = 0; i < aligns.size(); ++i)
        alignGrid->addWidget(option(alignFrame, m_align, QStringLiteral("Align"), i, aligns.at(i)), i % 5, i / 5);
    return alignFrame;
}

// Each spin is a frame with a value label and two arrows. The arrows call stepSpin, which finds
// the label again through m_spinLabels, so the label has to be stored under the spin's own index.
void ImageForm::buildSpins(Frames &frames)
{
    frames.spinRow = new QHBoxLayout;
    for (int i = 0; i < ImageSpinCount; ++i) {
        const auto which = ImageSpin(i);
        const QString caption = QLatin1String(kSpinCaptions[i]);
        // Numbers 0 to 3 belong to the frames built before; the spins follow them, and the URL
        // frame takes 9.
        QGroupBox *f = makeFrame(this, QStringLiteral("Frame1(%1)").arg(4 + i), caption);
        m_spinLabels[size_t(i)] = makeSpinValue(f, QStringLiteral("Label1(%1)").arg(i), QString(), caption, 40);
        // Each spin uses two consecutive arrow numbers, the even one stepping up and the odd one
        // down: spin 2 has 4 and 5. The handlers copy `which`, as the loop variable is gone by the
        // time an arrow is pressed.
        const Spin spin = makeSpin(
            f, QStringLiteral("ArrowButton(%1)").arg(2 * i), QStringLiteral("ArrowButton(%1)").arg(2 * i + 1),
            [this, which] { stepSpin(which, true); }, [this, which] { stepSpin(which, false); });
        (new QVBoxLayout(f))->addWidget(spinRow(m_spinLabels[size_t(i)], spin));
        frames.spins[size_t(i)] = f;
        frames.spinRow->addWidget(f);
    }
}

QGroupBox *ImageForm::buildUrlFrame(bool thumb)
{
    // "Relitive" as the original spelt it.
    QGroupBox *urlFrame =
        makeFrame(this, QStringLiteral("Frame1(9)"),
                  thumb ? QStringLiteral("Full URL or Relitive path to Main Image File") : QStringLiteral("URL"));
    m_url = makeUrlBox(urlFrame, urlFrame->title());
    m_url->setMaxVisibleItems(12);
    if (thumb)
        m_url->setMinimumWidth(kThumbUrlWidth);
    (new QVBoxLayout(urlFrame))->addWidget(m_url);
    return urlFrame;
}

QGroupBox *ImageForm::buildNoteFrame()
{
    QGroupBox *noteFrame = makeFrame(this, QStringLiteral("Frame1(10)"), QStringLiteral("Note"));
    auto *note = new QLabel(kNote, noteFrame);
    note->setObjectName(QStringLiteral("Label2"));
    note->setAccessibleName(kNote);
    note->setWordWrap(true);
    (new QVBoxLayout(noteFrame))->addWidget(note);
    return noteFrame;
}

// Creates the buttons and the dialog's layout, so it has to run after the frames exist. Frames
// that a variant does not use are hidden but stay children of the dialog, and their widgets remain
// readable.
void ImageForm::placeFrames(const Frames &frames)
{
    QPushButton *ok = makeButton(this, QStringLiteral("Button(0)"), QStringLiteral("OK"));
    QPushButton *cancel = makeButton(this, QStringLiteral("Button(1)"), QStringLiteral("Cancel"));
    QPushButton *help = makeHelpButton(this, QStringLiteral("Button(2)"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &ImageForm::pressOk);
    connect(cancel, &QPushButton::clicked, this, &ImageForm::reject);

    auto *grid = new QGridLayout(this);
    if (m_variant == ImageVariant::ThumbNail) {
        // Only the two files show, side by side, the buttons below them.
        for (QGroupBox *f : {frames.alt, frames.clear, frames.align, frames.note})
            f->hide();
        for (QGroupBox *f : frames.spins)
            f->hide();
        grid->addWidget(frames.file, 0, 0);
        grid->addWidget(frames.url, 0, 1);
        auto *buttons = new QHBoxLayout;
        buttons->addStretch();
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        buttons->addWidget(help);
        grid->addLayout(buttons, 1, 0, 1, 2);
    } else {
        // Counts the rows used so far. Where two frames share a row, only the second placement
        // advances the count.
        int row = 0;
        if (m_variant == ImageVariant::HyperLink)
            grid->addWidget(frames.url, row++, 0, 1, 2);
        else
            frames.url->hide(); // the plain image has no link: its box stays empty
        grid->addWidget(frames.file, row, 0);
        grid->addWidget(frames.alt, row++, 1);
        grid->addWidget(frames.clear, row, 0);
        grid->addWidget(frames.align, row++, 1);
        grid->addLayout(frames.spinRow, row++, 0, 1, 2);
        grid->addWidget(frames.note, row++, 0, 1, 2);
        auto *buttons = new QVBoxLayout;
        buttons->addWidget(ok);
        buttons->addWidget(cancel);
        buttons->addWidget(help);
        buttons->addStretch();
        // The button column spans all rows, so it is added last, when `row` holds their number: 5
        // with the URL row of the linked image, 4 for the plain image.
        grid->addLayout(buttons, 0, 2, row, 1);
    }
}

// An option group with nothing checked leaves its field blank, and a spin never stepped keeps its
// initial text.
ImageFields ImageForm::fields() const
{
    ImageFields f;
    f.file = m_file->text();
    f.alt = m_alt->text();
    if (const QAbstractButton *b = m_clear->checkedButton())
        f.clear = b->text();
    if (const QAbstractButton *b = m_align->checkedButton())
        f.align = b->text();
    f.spins = m_spins;
    f.url = m_url->currentText();
    return f;
}

void ImageForm::stepSpin(ImageSpin spin, bool up)
{
    QString &value = m_spins[size_t(spin)];
    // The step works on text because a spin can be blank, which a number could not express. The
    // stored value changes first and the label is then set from it, so the two stay equal.
    value = up ? BlankSpinUp(ImageSpinRange(spin), value) : BlankSpinDown(ImageSpinRange(spin), value);
    m_spinLabels[size_t(spin)]->setText(value);
}

void ImageForm::browse()
{
    RunCommand([this] {
        // Browsing for a cell, the table template dialog waits as well.
        BrowseForFile(
            {DialogMode::Image, {this, targetOwner()}, m_file, [this](const QString &name) { m_file->setText(name); }});
    });
}

void ImageForm::pressOk()
{
    // Uses the stored selection rather than asking for the current one.
    insertElementAndClose(ComposeImage(m_variant, fields(), m_selection));
}

void ImageForm::closing()
{
    // Reads the box directly, so a URL that was typed and then cancelled is handed over as well.
    RecordUrl(m_url->currentText());
}

void ImageForm::setFile(const QString &name)
{
    m_file->setText(name);
}

void ShowImageForm()
{
    ImageFlag &flag = program().marks.imageFlag;
    const ImageVariant variant = ImageVariantForFlag(flag);
    // Reset before the dialog opens, so the flag counts for one opening only and the next one
    // without it gets the variant for None. The variant has to be read first.
    flag = ImageFlag::None;
    BuilderDialog::open<ImageForm>(variant);
}

// Neither reads nor resets the flag: the caller names the variant, and the target the element goes
// to.
ImageForm *ShowImageForm(ImageVariant variant, const BuilderTarget &target)
{
    return BuilderDialog::open<ImageForm>(variant, target);
}

void registerImageForm()
{
    RegisterCommands({
        {cmd::ImageForm, [] { ShowImageForm(); }},
    });
}
