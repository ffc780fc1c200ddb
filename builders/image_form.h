#pragma once

#include "builders/builder_dialog.h"
#include "builders/images.h"

#include <array>

class QButtonGroup;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QLabel;
class QLineEdit;

// `ImageForm`: the image builder in its three variants. Each opening starts
// with empty fields and no option chosen; only the URL outlives it, in the
// URL list, however the dialog closes.
class ImageForm : public BuilderDialog {
    Q_OBJECT

public:
    explicit ImageForm(ImageVariant variant, const BuilderTarget &target = {}, QWidget *parent = nullptr);

    ImageVariant variant() const { return m_variant; }
    ImageFields fields() const;
    // Fills in the picture's name, as Browse does.
    void setFile(const QString &name);
    // The text that was selected when the dialog opened.
    QString savedSelection() const { return m_selection; }

    // The controls' handlers (tests drive them too).
    void stepSpin(ImageSpin spin, bool up);
    void browse();
    void pressOk();

protected:
    void closing() override;

private:
    // The frames the builders below make, for placeFrames to lay out.
    struct Frames {
        QGroupBox *file = nullptr;
        QGroupBox *alt = nullptr;
        QGroupBox *clear = nullptr;
        QGroupBox *align = nullptr;
        std::array<QGroupBox *, ImageSpinCount> spins{};
        QHBoxLayout *spinRow = nullptr;
        QGroupBox *url = nullptr;
        QGroupBox *note = nullptr;
    };
    QGroupBox *buildFileFrame(bool thumb);
    QGroupBox *buildAltFrame();
    QGroupBox *buildClearFrame();
    QGroupBox *buildAlignFrame();
    void buildSpins(Frames &frames);
    QGroupBox *buildUrlFrame(bool thumb);
    QGroupBox *buildNoteFrame();
    // The buttons, and the frames in the variant's layout (a thumb nail shows
    // only its two files).
    void placeFrames(const Frames &frames);

    ImageVariant m_variant;
    QString m_selection;
    std::array<QString, ImageSpinCount> m_spins;
    std::array<QLabel *, ImageSpinCount> m_spinLabels{};
    QLineEdit *m_file;
    QLineEdit *m_alt;
    QButtonGroup *m_clear;
    QButtonGroup *m_align;
    QComboBox *m_url;
};

// Insert > Image..., HyperLink Image..., Thumb Nail Image... and their tool
// buttons: the variant from the image mark the item or button left
// (program().marks.imageFlag), which this clears.
void ShowImageForm();
// The same for another dialog's editor (the table template's cell editor).
ImageForm *ShowImageForm(ImageVariant variant, const BuilderTarget &target);
