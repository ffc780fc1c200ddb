#pragma once

#include <QString>

// The number spins of the builder dialogs whose value may be blank (no
// attribute): blank, first, first + step, ... up to max. Up turns blank into
// the first value and leaves the maximum; down turns the first value back
// into blank and leaves blank.
struct BlankSpin {
    int first;
    int step;
    int max;
};

QString BlankSpinUp(const BlankSpin &spin, const QString &value);
QString BlankSpinDown(const BlankSpin &spin, const QString &value);
