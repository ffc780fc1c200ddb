#pragma once

#include "builders/body_tag.h"
#include "builders/builder_dialog.h"
#include "builders/colour_picker.h"

#include <QPointer>

#include <array>
#include <functional>
#include <optional>

class QButtonGroup;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QScrollBar;

// `BodyForm`: the body tag dialog (Format > Body Tag...) and, for another
// dialog, the colour picker that is its colour chooser alone.
class BodyForm : public BuilderDialog {
    Q_OBJECT

public:
    // The body tag dialog.
    explicit BodyForm(QWidget *parent = nullptr);
    // The colour picker for `caller`.
    BodyForm(ColourPickerKind kind, QWidget *caller, std::function<void(const PickedColour &)> chosen,
             QWidget *parent = nullptr);

    bool isPicker() const { return m_picker.has_value(); }
    const BodyColours &colours() const { return m_colours; }
    BodyFields fields() const;

    // Shows the picker: centred, with its caller disabled.
    void showPicker();

    // The controls' handlers (tests drive them too).
    void setRgb(const Rgb &rgb);
    void chooseTarget(ColourTarget target);
    void pressOk();
    void browse();

    void done(int result) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void build();
    // One builder per frame: the colour chooser, the colour targets with
    // their preview, the background image.
    void buildChooseFrame();
    void buildTargetsFrame();
    void buildImageFrame();
    void showColour();
    void paintPreview();

    std::optional<ColourPickerKind> m_picker;
    QPointer<QWidget> m_caller;
    QPointer<QWidget> m_callerFocus; // the caller's control that opened the picker
    std::function<void(const PickedColour &)> m_chosen;

    BodyColours m_colours;
    bool m_settingBars = false;
    std::array<QScrollBar *, 3> m_bars;
    std::array<QLabel *, 3> m_values;
    QLabel *m_hex;
    QLabel *m_swatch;
    QGroupBox *m_chooseFrame;
    QGroupBox *m_targetsFrame;
    QGroupBox *m_imageFrame;
    QButtonGroup *m_targets;
    std::array<QRadioButton *, ColourTargetCount> m_options;
    QLabel *m_previewArea;
    std::array<QLabel *, 4> m_samples;
    QLineEdit *m_picture;
    QPushButton *m_help;
};

// Format > Body Tag...: the body tag dialog, or the colour picker when the
// dialog mode asks for one ("Font", "TableTemplate").
void ShowBodyForm();
