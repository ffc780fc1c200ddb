#pragma once

#include <QIcon>

// `ArrowUp` and `ArrowDown`: the pictures of every spin button, drawn once.
QIcon ArrowUpPicture();
QIcon ArrowDownPicture();
