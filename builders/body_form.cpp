/*
 * Builds the body tag dialog and, from the same controls, a colour picker that other dialogs can
 * open. Three scroll bars edit the colour of the chosen target, held in m_colours; setRgb() and
 * chooseTarget() change that state, and showColour() then copies it to the bars, numbers, hex
 * value, swatch and preview. OK either hands the colour to the caller's callback or passes
 * insertAndClose() a function that writes the attributes into the body tag of the active text box.
 * ShowBodyForm(), registered as a command, decides from the dialog mode which form the user gets.
 */
#include "builders/body_form.h"

#include "builders/builder_commands.h"
#include "builders/font_form.h"
#include "builders/insertion.h"
#include "builders/table_template_form.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/dialog_mode.h"
#include "core/messages.h"
#include "core/settings.h"
#include "documents/document_services.h"
#include "documents/file_dialog.h"
#include "documents/text_box.h"
#include "platform/accessibility.h"
#include "platform/forms.h"
#include "platform/screen.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QVBoxLayout>

#include <algorithm>

namespace {

// The picture name of the last body tag formatted.
const QString kImageKey = QStringLiteral("Image");

constexpr int kPictureLength = 25;
// The picker's height, 1600 twips.
constexpr int kPickerHeight = 1600 / 15;

// Looked up by the same number that is cast to ColourTarget, so the captions must stay in the
// order of that enum.
const char *const kTargetCaptions[ColourTargetCount] = {"Background Colour", "Text Colour", "Unfollowed Link Colour",
                                                        "Activated Link Colour", "Followed Link Colour"};
// Sample i takes the colour of target i + 1; the background has no sample, as it is painted on the
// preview area itself.
const char *const kSampleCaptions[4] = {"Text", "Unfollowed Link", "Activated Link", "Followed Link"};
const char *const kBarCaptions[3] = {"Red", "Green", "Blue"};

QString pickerTitle(ColourPickerKind kind)
{
    return kind == ColourPickerKind::FontColour ? QStringLiteral("Font Colour") : QStringLiteral("Cell Colour");
}

// These are the two modes ShowBodyForm() tests for, so a new kind of picker needs a branch there
// as well as here.
DialogMode pickerMode(ColourPickerKind kind)
{
    return kind == ColourPickerKind::FontColour ? DialogMode::Font : DialogMode::TableTemplate;
}

QGroupBox *frame(QWidget *parent, const QString &name, const QString &caption)
{
    auto *f = new QGroupBox(caption, parent);
    f->setObjectName(name);
    f->setAccessibleName(caption);
    return f;
}

// Without an accessible name the text serves as one. A label that has no text, such as the swatch,
// has to bring its own.
QLabel *label(QWidget *parent, const QString &name, const QString &text, const QString &accessible = QString())
{
    auto *l = new QLabel(text, parent);
    l->setObjectName(name);
    l->setAccessibleName(accessible.isEmpty() ? text : accessible);
    return l;
}

// The accessible name says what the number is, such as "Red", since the text itself is only the
// changing value.
QLabel *valueBox(QWidget *parent, const QString &name, const QString &text, const QString &accessible)
{
    auto *l = new platform::ValueLabel(accessible, parent);
    l->setObjectName(name);
    l->setText(text);
    l->setFrameShape(QFrame::StyledPanel);
    l->setAlignment(Qt::AlignCenter);
    l->setMinimumWidth(48);
    return l;
}

QColor toColor(const Rgb &rgb)
{
    return QColor(rgb.red, rgb.green, rgb.blue);
}

// A child widget normally lets its parent's background show through, so the palette colour appears
// only once auto-fill is on.
void fill(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::Window, colour);
    w->setPalette(p);
    w->setAutoFillBackground(true);
}

void ink(QWidget *w, const QColor &colour)
{
    QPalette p = w->palette();
    p.setColor(QPalette::WindowText, colour);
    w->setPalette(p);
}

// The loaded dialog of type T, if any.
template <typename T> T *loadedDialog()
{
    // The first match in the list wins; callers must be ready for null when no such dialog is
    // loaded.
    for (QWidget *w : platform::Forms::loaded()) {
        if (auto *dialog = qobject_cast<T *>(w))
            return dialog;
    }
    return nullptr;
}

} // namespace

BodyForm::BodyForm(QWidget *parent) : BuilderDialog(QStringLiteral("BodyForm"), QStringLiteral("Body Tag"), parent)
{
    platform::screen::Hourglass busy;
    build();
    // pressOk() writes this setting when it finds a tag to format, so the field starts with the
    // name used then.
    m_picture->setText(GetIni(ini::BodyTag, kImageKey));
}

BodyForm::BodyForm(ColourPickerKind kind, QWidget *caller, std::function<void(const PickedColour &)> chosen,
                   QWidget *parent)
    : BuilderDialog(QStringLiteral("BodyForm"), pickerTitle(kind), parent), m_picker(kind), m_caller(caller),
      m_chosen(std::move(chosen))
{
    platform::screen::Hourglass busy;
    // The whole dialog is built even for a picker, because showColour() also paints the preview
    // and its samples. Hiding the unused frames keeps those pointers valid in both forms.
    build();
    // The colour chooser alone, at the top.
    m_targetsFrame->hide();
    m_imageFrame->hide();
    m_help->hide();
}

void BodyForm::build()
{
    buildChooseFrame();
    buildTargetsFrame();
    buildImageFrame();

    QPushButton *ok = makeButton(this, QStringLiteral("Command1(0)"), QStringLiteral("OK"));
    QPushButton *cancel = makeButton(this, QStringLiteral("Command1(1)"), QStringLiteral("Cancel"));
    m_help = makeHelpButton(this, QStringLiteral("Command1(2)"));
    ok->setDefault(true);
    connect(ok, &QPushButton::clicked, this, &BodyForm::pressOk);
    connect(cancel, &QPushButton::clicked, this, &BodyForm::reject);

    auto *grid = new QGridLayout(this);
    grid->addWidget(m_chooseFrame, 0, 0);
    grid->addWidget(m_targetsFrame, 1, 0);
    grid->addWidget(m_imageFrame, 2, 0);
    auto *buttons = new QVBoxLayout;
    buttons->addWidget(ok);
    buttons->addWidget(cancel);
    buttons->addWidget(m_help);
    buttons->addStretch();
    grid->addLayout(buttons, 0, 1, 3, 1);

    // Comes last, as it writes to controls made by the frame builders. It only displays: setRgb()
    // here would give the chosen target a colour, and so an attribute in the tag, before the user
    // had picked anything.
    showColour();
}

void BodyForm::buildChooseFrame()
{
    m_chooseFrame = frame(this, QStringLiteral("Frame1(0)"), QStringLiteral("Choose Colour"));
    auto *choose = new QGridLayout(m_chooseFrame);
    for (int i = 0; i < 3; ++i) {
        choose->addWidget(label(m_chooseFrame, QStringLiteral("Label1(%1)").arg(i + 1), QLatin1String(kBarCaptions[i])),
                          i, 0);
        auto *bar = new QScrollBar(Qt::Horizontal, m_chooseFrame);
        bar->setObjectName(QStringLiteral("HScroll1(%1)").arg(i));
        bar->setAccessibleName(QLatin1String(kBarCaptions[i]));
        bar->setRange(0, 255);
        bar->setSingleStep(1);
        bar->setPageStep(16);
        bar->setMinimumWidth(200);
        // Reached with Tab and moved with the arrow keys, Right and Up
        // adding (a scroll bar turns the keys round by default).
        bar->setFocusPolicy(Qt::TabFocus);
        bar->setInvertedControls(false);
        // A move of one bar sends all three values, so the other two parts of the colour are kept.
        // Changes made by showColour() are ignored here.
        connect(bar, &QScrollBar::valueChanged, this, [this] {
            if (!m_settingBars)
                setRgb({m_bars[0]->value(), m_bars[1]->value(), m_bars[2]->value()});
        });
        choose->addWidget(bar, i, 1, 1, 3);
        m_bars[size_t(i)] = bar;
    }
    choose->addWidget(label(m_chooseFrame, QStringLiteral("Label1(4)"), QStringLiteral("RGB:")), 3, 0);
    for (int i = 0; i < 3; ++i) {
        m_values[size_t(i)] = valueBox(m_chooseFrame, QStringLiteral("Label1(%1)").arg(5 + i), QStringLiteral("0"),
                                       QLatin1String(kBarCaptions[i]));
        choose->addWidget(m_values[size_t(i)], 3, 1 + i);
    }
    choose->addWidget(label(m_chooseFrame, QStringLiteral("Label1(8)"), QStringLiteral("Hex Value:")), 4, 0);
    m_hex = valueBox(m_chooseFrame, QStringLiteral("Label1(9)"), QStringLiteral("000000"), QStringLiteral("Hex Value"));
    choose->addWidget(m_hex, 4, 1, 1, 2);
    m_swatch = label(m_chooseFrame, QStringLiteral("Label1(0)"), QString(), QStringLiteral("Colour"));
    m_swatch->setFrameShape(QFrame::Box);
    m_swatch->setMinimumSize(64, 48);
    choose->addWidget(m_swatch, 0, 4, 5, 1);
}

void BodyForm::buildTargetsFrame()
{
    m_targetsFrame = frame(this, QStringLiteral("Frame1(1)"), QStringLiteral("Set Colours"));
    auto *targets = new QGridLayout(m_targetsFrame);
    m_targets = new QButtonGroup(this);
    for (int i = 0; i < ColourTargetCount; ++i) {
        auto *option = new QRadioButton(QLatin1String(kTargetCaptions[i]), m_targetsFrame);
        option->setObjectName(QStringLiteral("Option3D1(%1)").arg(i));
        option->setAccessibleName(QLatin1String(kTargetCaptions[i]));
        option->setChecked(i == 0);
        // With tracking on, the option gets mouse moves while no button is pressed, which
        // eventFilter() relies on.
        option->setMouseTracking(true);
        option->installEventFilter(this);
        // The index becomes the button's id, which idClicked hands back below as the ColourTarget.
        m_targets->addButton(option, i);
        targets->addWidget(option, i, 0);
        m_options[size_t(i)] = option;
    }
    // idClicked answers a user's click and not setChecked(), so chooseTarget() can check an option
    // without being called again.
    connect(m_targets, &QButtonGroup::idClicked, this, [this](int id) { chooseTarget(ColourTarget(id)); });
    m_previewArea = label(m_targetsFrame, QStringLiteral("Label2(0)"), QString(), QStringLiteral("Preview"));
    m_previewArea->setFrameShape(QFrame::Box);
    auto *preview = new QVBoxLayout(m_previewArea);
    for (int i = 0; i < 4; ++i) {
        m_samples[size_t(i)] =
            label(m_previewArea, QStringLiteral("Label2(%1)").arg(i + 1), QLatin1String(kSampleCaptions[i]));
        preview->addWidget(m_samples[size_t(i)]);
    }
    targets->addWidget(m_previewArea, 0, 1, ColourTargetCount, 1);
    targets->setColumnStretch(1, 1);
}

void BodyForm::buildImageFrame()
{
    m_imageFrame = frame(this, QStringLiteral("Frame1(2)"), QStringLiteral("Background Image"));
    auto *image = new QHBoxLayout(m_imageFrame);
    m_picture = new QLineEdit(m_imageFrame);
    m_picture->setObjectName(QStringLiteral("Text1"));
    m_picture->setAccessibleName(QStringLiteral("Background Image"));
    m_picture->setMaxLength(kPictureLength);
    image->addWidget(m_picture, 1);
    QPushButton *browseButton = makeButton(m_imageFrame, QStringLiteral("Command1(3)"), QStringLiteral("Browse"));
    connect(browseButton, &QPushButton::clicked, this, &BodyForm::browse);
    image->addWidget(browseButton);
}

// A target whose colour is still empty is passed on as it is; BodyAttributes() writes no attribute
// for it.
BodyFields BodyForm::fields() const
{
    BodyFields f;
    f.picture = m_picture->text();
    for (int i = 0; i < ColourTargetCount; ++i)
        f.colours[size_t(i)] = m_colours.colour(ColourTarget(i));
    return f;
}

void BodyForm::setRgb(const Rgb &rgb)
{
    // The state changes first, because showColour() reads everything back from m_colours.
    m_colours.setRgb(rgb);
    showColour();
}

void BodyForm::chooseTarget(ColourTarget target)
{
    // choose() keeps the old target's values, recalls those of the new one and records them as its
    // colour. Choosing a target is therefore enough to have its attribute written.
    m_colours.choose(target);
    // After a click the option is checked already; this keeps it right when the method is called
    // from code.
    m_options[size_t(target)]->setChecked(true);
    showColour();
}

void BodyForm::showColour()
{
    const Rgb rgb = m_colours.rgb();
    const int values[3] = {rgb.red, rgb.green, rgb.blue};
    // setValue() emits valueChanged for each bar that moves. Without the flag, going from (0, 0,
    // 0) to (255, 128, 0) would call setRgb() with the half-way colour (255, 0, 0) after the first
    // bar and run showColour() inside itself.
    m_settingBars = true;
    for (int i = 0; i < 3; ++i) {
        m_bars[size_t(i)]->setValue(values[i]);
        m_values[size_t(i)]->setText(QString::number(values[i]));
    }
    m_settingBars = false;
    m_hex->setText(m_colours.hex());
    fill(m_swatch, toColor(rgb));
    paintPreview();
}

void BodyForm::paintPreview()
{
    // The stored colours are bare hex digits, so the # is added for QColor. An empty one is
    // skipped, which leaves the preview with the palette it had.
    const QString background = m_colours.colour(ColourTarget::Background);
    if (!background.isEmpty())
        fill(m_previewArea, QColor(QLatin1Char('#') + background));
    for (int i = 0; i < 4; ++i) {
        const QString colour = m_colours.colour(ColourTarget(i + 1));
        if (!colour.isEmpty())
            ink(m_samples[size_t(i)], QColor(QLatin1Char('#') + colour));
    }
}

bool BodyForm::eventFilter(QObject *watched, QEvent *event)
{
    // On its way to another target the mouse passes over the options: the
    // values on the scroll bars are kept for the target chosen so far.
    if ((event->type() == QEvent::Enter || event->type() == QEvent::MouseMove) &&
        std::find(m_options.begin(), m_options.end(), watched) != m_options.end())
        m_colours.remember();
    // The event is only observed and still goes to the base class, so the options react to the
    // mouse as usual.
    return BuilderDialog::eventFilter(watched, event);
}

void BodyForm::browse()
{
    BrowseForFile({DialogMode::Image, {this}, m_picture, [this](const QString &name) { m_picture->setText(name); }});
}

void BodyForm::pressOk()
{
    // The callback runs before accept(), so the picker is still open and its caller still disabled
    // when the colour arrives; done() enables the caller afterwards.
    if (m_picker) {
        const PickedColour picked{QLatin1Char('#') + m_colours.hex(), toColor(m_colours.rgb())};
        if (m_chosen)
            m_chosen(picked);
        accept();
        return;
    }
    // Read here and captured by value, so the function given to insertAndClose() does not depend
    // on this dialog's controls.
    const BodyFields f = fields();
    insertAndClose([f] {
        TextBox *box = ActiveTextBox();
        if (!box)
            return;
        const BodyTagPlace place = FindBodyTag(box->text());
        switch (place.kind) {
        case BodyTagPlace::Kind::Found:
            SetCaret(box, place.caret);
            // Written before the check for attributes, so a field the user has emptied reaches the
            // setting too.
            WriteIni(ini::BodyTag, kImageKey, TidyBodyPicture(f.picture));
            // The attributes start with a space and the caret stands right after the tag's name,
            // so they fit without further spacing. With nothing chosen the tag is left alone.
            if (const QString attributes = BodyAttributes(f); !attributes.isEmpty())
                ReplaceSelection(box, attributes);
            break;
        case BodyTagPlace::Kind::AlreadyFormatted:
            Inform(BodyFormattedMessage);
            break;
        case BodyTagPlace::Kind::Missing:
            Inform(NoBodyTagMessage);
            break;
        }
    });
}

void BodyForm::showPicker()
{
    adjustSize();
    // The constant comes to 106 pixels by whole-number division. A size hint of 90 gives a height
    // of 106, one of 180 gives 180, so the controls are not squeezed.
    resize(width(), std::max(kPickerHeight, minimumSizeHint().height()));
    platform::screen::centre(this);
    // The caller holds the main window; it waits, disabled, for the colour.
    if (m_caller) {
        // Disabling the caller moves its focus on; it comes back on close.
        m_callerFocus = m_caller->focusWidget();
        m_caller->setEnabled(false);
    }
    show();
    raise();
    activateWindow();
}

void BodyForm::done(int result)
{
    // accept() and reject() both end here, so the caller is released after OK and Cancel alike. It
    // is enabled before the focus is set, as a disabled widget cannot take it.
    if (m_picker && m_caller) {
        m_caller->setEnabled(true);
        m_caller->activateWindow();
        // The pointer is null if the control was deleted meanwhile, and the window test skips a
        // control that now belongs elsewhere.
        if (QWidget *focus = m_callerFocus; focus && focus->window() == m_caller)
            focus->setFocus();
    }
    platform::screen::restorePointer();
    BuilderDialog::done(result);
}

void ShowColourPicker(ColourPickerKind kind, QWidget *caller, std::function<void(const PickedColour &)> chosen)
{
    // Returns as soon as the picker is shown, since showPicker() does not wait for an answer. The
    // colour comes later through `chosen`, so whatever that function captures must still be valid
    // then.
    SetDialogMode(pickerMode(kind));
    auto *picker = new BodyForm(kind, caller, std::move(chosen));
    picker->showPicker();
}

void ShowBodyForm()
{
    const DialogMode mode = CurrentDialogMode();
    // A picker asked for through the dialog mode is the asking dialog's own
    // colour choice: it hands the colour to that dialog's fields.
    if (mode == DialogMode::Font) {
        // When no font dialog is loaded the picker still opens, with no caller to disable and a
        // callback that drops the colour. The table template branch works the same way.
        if (FontForm *font = loadedDialog<FontForm>())
            font->chooseColour();
        else
            ShowColourPicker(ColourPickerKind::FontColour, nullptr, [](const PickedColour &) {});
        return;
    }
    if (mode == DialogMode::TableTemplate) {
        if (TableTemplateForm *table = loadedDialog<TableTemplateForm>())
            table->chooseColour();
        else
            ShowColourPicker(ColourPickerKind::CellColour, nullptr, [](const PickedColour &) {});
        return;
    }
    // Every other mode leads to the full body tag dialog.
    BuilderDialog::open<BodyForm>();
}

void registerBodyForm()
{
    RegisterCommands({
        {cmd::BodyTag, &ShowBodyForm},
    });
}
