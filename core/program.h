#pragma once

#include <QList>
#include <QMap>
#include <QPointer>
#include <QString>

#include "core/dialog_mode.h"

class QAction;
class QComboBox;
class QLabel;
class QMainWindow;
class QMdiArea;
class QMenu;
class QTimer;
class QWidget;

// The original platform's limits (8.3 names, GIF pictures, the start
// window's five seconds), or those of this host.
enum class Limits { Original, Lifted };
// The stored word: only "Lifted" lifts them.
Limits LimitsFromWord(const QString &word);
QString LimitsWord(Limits limits);

// The spelling check of the pages' text: off, or on with the dictionary of
// a language ("en_US").
struct SpellingChoice {
    bool on = false;
    QString language;
    friend bool operator==(const SpellingChoice &, const SpellingChoice &) = default;
};
// The stored words: only "Yes" switches it on; no language is American
// English.
SpellingChoice SpellingFromWords(const QString &onWord, const QString &language);

// Options that start-up copies from tagsm.ini (section Options) and that the
// General options dialog updates.
struct SharedOptions {
    QString autoSave;        // Autosave: only "Yes" switches it on
    int autoSavePeriod = 0;  // AutoTime, minutes; 0 means never
    QString autoBrowser;     // Autobrowser
    QString backup;          // Backup
    int fontSize = 0;        // Fontsize; applied only when above 0
    QString fontName;        // Font; applied only when not empty
    bool highlight = true;   // Highlight: markup coloured, tags matched; only "No" switches it off
    bool lineNumbers = true; // LineNumbers: the line-number margin; only "No" hides it
    Limits limits = Limits::Original; // Limits
    SpellingChoice spelling;          // Spelling, Dictionary
};

// A close that waits for a Save As dialog: what to close once it has saved.
enum class PendingClose {
    None,
    UnloadForm,     // the current document
    UnloadMainForm, // the program
};

// The open project, which the project bar shows: its file name ("Untitled"
// until it is saved) and its directory (" PROJECT NOT SAVED." until then).
struct OpenProject {
    bool open = false;
    QString fileName;
    QString directory;
};

// ListFromSelection's mode.
enum class ListKind { Ordered, Unordered, Bullet };

// The image dialog's variant, chosen once by tool buttons 7 and 18 or a menu
// item (the menu tree's words "Click" and "ThumbNail") and used up when the
// dialog opens.
enum class ImageFlag { None, Click, ThumbNail };
ImageFlag ImageFlagFromWord(const QString &word);

// The marks one window leaves for another while a command hands over.
struct HandOverMarks {
    ImageFlag imageFlag = ImageFlag::None;
    bool convertText = false;      // the next Open File puts the file's text in the current page
    bool recentFilesOpen = false;  // a loaded document may enter the recent files; a close shuts it
    bool projectListLock = false;  // a document window is selecting its own name in the project list
    bool categoryListLock = false; // the tool bar's tag list is being refilled for its category
    bool urlListLock = false;      // the URL list is being refilled
};

// The main window's controls that other windows read and write.
struct MainFrame {
    QPointer<QMainWindow> mainForm;
    QPointer<QMdiArea> mdi;
    QPointer<QWidget> buttonBar;
    QPointer<QWidget> toolBar;
    QPointer<QWidget> macroBar;
    QPointer<QWidget> projectBar;
    QPointer<QWidget> statusBar;
    QList<QPointer<QWidget>> buttons;     // Buttons 0..10
    QList<QPointer<QWidget>> toolButtons; // ToolButton 0..20
    QList<QPointer<QWidget>> macroButtons; // MacroButton 0..14, the numbered ones
    QPointer<QLabel> statLabel[2];
    QPointer<QLabel> projLabels[5];
    QPointer<QComboBox> projectMembers; // the project bar's file list
    QPointer<QComboBox> macroList;      // macro list
    QPointer<QComboBox> urlList;        // URL list
    QPointer<QLabel> tagCategory;       // the tool bar's category name
    QPointer<QComboBox> tagList;        // the tags of that category
    QPointer<QComboBox> specialCharacters;
    QPointer<QComboBox> singleTags;
    QPointer<QWidget> macroBarSwitch;     // the tool bar's button that shows the macro bar
    QPointer<QTimer> clockTimer;          // the status bar clock
    QMap<QString, QPointer<QMenu>> menus; // "MenuFile" ... "MenuHelp"
    // Indexed menu item arrays ("MnuFile", "MnuView", ...): separators are
    // items too and keep their index; a null entry is an index with no item.
    QMap<QString, QList<QPointer<QAction>>> menuItems;
    QList<QPointer<QAction>> recentFiles;    // File items 14..17
    QList<QPointer<QAction>> recentProjects; // Project items 13..16
    bool closing = false;                    // the main window is closing: documents close with "UnloadMainForm"
};

// Item `index` of a menu item array, or null.
QAction *MenuItem(const QString &array, int index);

// The state shared by every window for the whole run.
struct Program {
    QString appDir;  // the program directory, a DOS path
    QString iniFile; // JoinPath(appDir, "tagsm.ini")
    SharedOptions options;
    MainFrame frame;
    QString historyEntry;   // the entry AppendHistory writes
    QString browserRequest; // browser-path request of ViewInBrowser ("" = default browser)
    ListKind listKind = ListKind::Ordered;
    QString bulletPicture; // and for a bullet list the picture: "red.gif", "green.gif", "blue.gif"
    DialogMode dialogMode = DialogMode::None;
    PendingClose pendingClose = PendingClose::None;
    OpenProject project;
    bool projectClosing = false; // Close Project is under way: documents close without their own question
    HandOverMarks marks;
};

Program &program();

// Whether the original platform's limits are lifted: what every lifted
// limit asks.
bool LimitsLifted();

// Whether the text's spelling is checked, and with which dictionary: what
// every window that shows the check asks.
const SpellingChoice &SpellingOption();

// Test and start-up support: a fresh program state (frame pointers cleared).
void resetProgram();
