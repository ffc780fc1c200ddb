/*
 * Translates dialog modes to and from words through one table, and keeps the current mode in the
 * shared program state. Reading the mode does not clear it, so it holds until something sets
 * another.
 */
#include "core/dialog_mode.h"

#include "core/program.h"

#include <array>

namespace {

// A word's position is its mode's number, so the order must match the enum: "OpenFile" at 1 is
// DialogMode::OpenFile.
constexpr std::array<const char *, 33> kWords = {
    "",
    "OpenFile",
    "OpenProject",
    "SaveFileAs",
    "SaveProjectAs",
    "AddProjectFile",
    "MoveFile",
    "RenameFile",
    "SetBrowser",
    "MergeFiles",
    "NewFile",
    "File",
    "Browser",
    "FileHistory",
    "BrowserHistory",
    "Find",
    "Replace",
    "Image",
    "WWW",
    "ExAnchor",
    "InAnchor",
    "HyperName",
    "MailTo",
    "Font",
    "TableTemplate",
    "FormTag",
    "Checkbox",
    "Radio",
    "Field",
    "Area",
    "Selection",
    "URLList",
    "AddMacroList",
};
// Catches a changed count only; two swapped words would still build.
static_assert(kWords.size() == static_cast<size_t>(DialogMode::AddMacroList) + 1);

} // namespace

QString DialogModeWord(DialogMode mode)
{
    return QLatin1String(kWords.at(static_cast<size_t>(mode)));
}

DialogMode DialogModeFromWord(const QString &word)
{
    for (size_t i = 0; i < kWords.size(); ++i) {
        if (word == QLatin1String(kWords.at(i)))
            return static_cast<DialogMode>(i);
    }
    return DialogMode::None;
}

DialogMode CurrentDialogMode()
{
    return program().dialogMode;
}

void SetDialogMode(DialogMode mode)
{
    program().dialogMode = mode;
}
