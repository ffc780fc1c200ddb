#pragma once

#include <QString>

// The dialog mode: the request an opener sets just before it shows a shared
// dialog, read by the dialog while it loads to choose its variant. The menu
// tree names a mode by its word ("OpenFile", "WWW", ...).
enum class DialogMode {
    None,
    OpenFile,
    OpenProject,
    SaveFileAs,
    SaveProjectAs,
    AddProjectFile,
    MoveFile,
    RenameFile,
    SetBrowser,
    MergeFiles,
    NewFile,
    File,
    Browser,
    FileHistory,
    BrowserHistory,
    Find,
    Replace,
    Image,
    WWW,
    ExAnchor,
    InAnchor,
    HyperName,
    MailTo,
    Font,
    TableTemplate,
    FormTag,
    Checkbox,
    Radio,
    Field,
    Area,
    Selection,
    URLList,
    AddMacroList,
};

// The mode's word ("" for None) and back; an unknown word is None.
QString DialogModeWord(DialogMode mode);
DialogMode DialogModeFromWord(const QString &word);

DialogMode CurrentDialogMode();
void SetDialogMode(DialogMode mode);
