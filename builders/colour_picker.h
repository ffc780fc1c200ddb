#pragma once

#include <QColor>
#include <QString>

#include <functional>

class QWidget;

// The colour picker: the body tag dialog's colour chooser on its own, for the
// dialogs that need one colour (the font dialog, the table template dialog).

enum class ColourPickerKind {
    FontColour, // "Font Colour"; dialog mode "Font"
    CellColour, // "Cell Colour"; dialog mode "TableTemplate"
};

struct PickedColour {
    QString text; // "#" + six upper-case hex digits: "#FF8000"
    QColor colour;
};

// Shows the picker for `caller`. The caller is disabled while the picker is
// open and enabled and activated again however it closes; OK hands the colour
// to `chosen` first. The main window stays locked for the caller. Sets the
// dialog mode the picker answers to.
void ShowColourPicker(ColourPickerKind kind, QWidget *caller, std::function<void(const PickedColour &)> chosen);
