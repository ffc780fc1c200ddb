#pragma once

#include <QLabel>

namespace platform {

// A label that shows a value (a spin's number, a colour's RGB and hex
// values, an order slot): a screen reader reads its caption, the accessible
// name, as its name and its text as its value and description.
class ValueLabel : public QLabel {
public:
    ValueLabel(const QString &caption, QWidget *parent);
};

// Installs, once, the program's own accessible interfaces, so a screen
// reader hears a control's caption and what it holds:
// - a combo box: its caption (accessible name, or its label) as its name
//   and the current entry as its value; Qt's own interface on Linux gives
//   the entry as the name and drops a caption set by name;
// - a ValueLabel: its caption as its name and its text as its value and
//   description.
// Called at start-up, before any window, and by each test's set-up.
void installAccessibleInterfaces();

} // namespace platform
