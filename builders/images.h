#pragma once

#include "builders/spin_values.h"
#include "core/program.h"

#include <QString>
#include <QStringList>

#include <array>

// What the image builder composes: an IMG element with its optional
// attributes, alone or as a link.

enum class ImageVariant {
    Plain,     // an image
    HyperLink, // an image that is a link, followed by the selected text
    ThumbNail, // a small picture that links to the main one
};

// The variant the one-shot image flag asks for.
ImageVariant ImageVariantForFlag(ImageFlag flag);
QString ImageTitle(ImageVariant variant);

// The option captions of the Clear Margin and Alignment frames.
QStringList ClearMarginCaptions();
QStringList AlignmentCaptions();

// The five spins, in the order of their controls: height, width, HSpace,
// VSpace, border.
enum class ImageSpin { Height, Width, HSpace, VSpace, Border };
inline constexpr int ImageSpinCount = 5;
BlankSpin ImageSpinRange(ImageSpin spin);

struct ImageFields {
    QString file;                              // SRC
    QString alt;                               // ALT
    QString clear;                             // the chosen Clear Margin caption, or empty
    QString align;                             // the chosen Alignment caption, or empty
    std::array<QString, ImageSpinCount> spins; // blank or a number, by ImageSpin
    QString url;                               // the link's HREF
};

// The element. `selection` is the text that was selected when the dialog
// opened: the link text of the two link variants.
QString ComposeImage(ImageVariant variant, const ImageFields &fields, const QString &selection);
