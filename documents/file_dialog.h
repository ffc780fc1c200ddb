#pragma once

#include "core/dialog_mode.h"
#include "platform/text_codec.h"

#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;
class DocumentWindow;

// The choices of the file dialog that do not need its widgets.
namespace filedialog {

struct FileType {
    QString caption; // "HTML Files (*.htm)"
    QString pattern; // "*.htm"; several patterns are separated by ";"
};

// What a dialog mode sets up when the dialog loads.
struct Setup {
    QString title;
    QList<FileType> types;
    QString nameText; // empty: the pattern of the first type
    bool selectName = false;
    bool hideMakeDirectory = false;
    bool hideHelp = false;
    bool disableTypes = false;
    bool disableFiles = false;
    bool disableName = false;
    bool topmost = false;
};

// `documentTitle` and `projectFileName` give the name Save File As and Save
// Project As propose.
Setup SetupFor(DialogMode mode, bool convert, const QString &documentTitle, const QString &projectFileName);

// The modes that open or hand on an existing file: one the list shows passes
// whatever its name.
bool TakesListedFile(DialogMode mode);

// "*?.?*": at least one character, a dot, at least one character.
bool LooksLikeFileName(const QString &name);
// The 8.3 rule on a lower-cased name: at most 12 characters, like a file
// name, at most 8 before the first dot. Wildcard patterns pass.
bool FitsNameRule(const QString &name);
// "The file name (" + name + ") cant be used." ...
QString NameRefusal(const QString &name);

// The names of the files of a directory that match any of the patterns
// ("*.gif;*.jpg"), sorted without regard to case.
QStringList ListFiles(const QString &directory, const QString &patterns);

// Size limit of a file opened from the dialog; with the limits lifted, that
// of every page (DocumentLimit()).
constexpr qint64 MaxOpenBytes = 63000;
qint64 OpenLimit();

// The text a converted text file gets: the file's text (its line breaks as
// the file has them) framed by lines ending in `lineBreak`; empty when the
// document cannot take the frame (the page would pass the text box's limit
// in its encoding).
QString ConvertedText(const QString &text, platform::TextEncoding encoding = platform::TextEncoding::Utf8,
                      const QString &lineBreak = QStringLiteral("\r\n"));

} // namespace filedialog

// The Help button of the file and change dialogs: menubar.htm of the program
// directory in the default browser.
void ShowMenuBarHelp();

// What the file dialog is shown for. The windows that wait for a name
// (Browse in the change, merge, image and body dialogs), the one that asked
// first and then the one that opened it: while one of them is open it keeps
// the main window disabled, and the first still open takes the keys back
// however the dialog closes (on `focus` when that is in it). OK hands the
// chosen path (for a picture, its file name) to `chosen` while the window
// that asked is still open.
struct FileRequest {
    DialogMode mode = DialogMode::None;
    QList<QPointer<QWidget>> callers;
    QPointer<QWidget> focus;
    std::function<void(const QString &)> chosen;
};

// Shows the file dialog for `request`. The FileDialog command, which the
// menus and bars run, shows it in the dialog mode they set.
void BrowseForFile(FileRequest request);

// A picture chosen for the image or body tag dialog: asks whether to copy it
// beside the current page (or project) and copies it. The lower-cased file
// name the dialog gets, or nullopt when the page or project was never saved
// (which is said).
std::optional<QString> ChooseImageFile(const QString &directory, const QString &fileName);

// `FileDialog`: the program's own dialog for every file or directory choice.
// It reads the convert-text request when it loads and carries out the mode's
// action itself on OK, or hands the name to the window that asked for it.
class FileDialog : public QDialog {
    Q_OBJECT

public:
    explicit FileDialog(FileRequest request, QWidget *parent = nullptr);
    ~FileDialog() override;

    DialogMode mode() const { return m_mode; }
    // The document that was current when the dialog opened.
    DocumentWindow *document() const;
    QString directory() const { return m_directory; }
    // Moves the directory list, file list, path label and drive list.
    void setDirectory(const QString &directory);
    QStringList fileNames() const;

    // The buttons.
    void ok();
    void cancel();
    void makeDirectory();
    void help();

    void chooseDrive(int index);
    void chooseType(int index);
    void clickFile(const QString &name);
    void doubleClickFile(const QString &name);

protected:
    // Escape closes the window through its own closing steps.
    void reject() override { cancel(); }
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    enum class Outcome { Close, StayOpen };

    void buildControls();
    void connectControls();
    // The mode's set-up and the directory the dialog starts in.
    void setUpForMode();
    void enterDirectory(QListWidgetItem *item);
    void refreshFiles();
    bool listed(const QString &name) const;
    // The entry of the file list that `name` names, as the list shows it;
    // empty when none does.
    QString listedName(const QString &name) const;
    // A name typed with a drive or folder: the dialog moves there and keeps
    // the bare name. False when nothing is left to do (a folder alone, or
    // one that does not exist, which is said).
    bool enterTypedFolder();
    Outcome okByMode(const QString &fullPath);
    Outcome openChosenFile();
    Outcome openChosenProject();
    Outcome saveFileAs(const QString &path);
    Outcome saveProjectAs();
    Outcome chooseImage();
    // The first of the callers still open; null when none is.
    QWidget *waitingCaller() const;
    void answer(const QString &text);
    bool convertRequested() const;
    void finish();

    FileRequest m_request;
    DialogMode m_mode = DialogMode::None;
    QString m_directory;
    QString m_pattern;
    bool m_convert = false;
    bool m_finished = false;
    bool m_saved = false; // the save this dialog was shown for was made
    // The documents stay usable while the dialog is up: Save As and Move
    // keep to the document that was current when it opened.
    QPointer<DocumentWindow> m_document;

    QLineEdit *m_nameBox;
    QListWidget *m_fileList;
    QListWidget *m_directoryList;
    QLabel *m_pathLabel;
    QComboBox *m_typeList;
    QComboBox *m_driveList;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
    QPushButton *m_makeDirectoryButton;
    QPushButton *m_helpButton;
    QList<filedialog::FileType> m_types;
};

// The file dialog that is up, or null. There is one at a time: a close
// request whose save needs it while it is up brings it forward instead of
// showing a second one.
FileDialog *VisibleFileDialog();
