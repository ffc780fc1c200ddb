#pragma once

#include "core/dialog_mode.h"
#include <QDialog>
#include <QList>
#include <QPointer>
#include <QString>

class QLabel;
class DocumentWindow;
class QLineEdit;
class QPushButton;

// Moving and renaming the current document's file, and the default browser
// path, without widgets. Each returns true when the dialog may close; a
// refusal shows its message and returns false.
namespace change {

// The file name of a title: the part after the last backslash.
QString FileNameOf(const QString &title);

// OK in "MoveFile" or "RenameFile" mode on the file of `doc`, the document
// the dialog was opened for. `sourceLabel` is what the dialog shows as the
// source (the full title for a move, the file name for a rename);
// `destination` the text typed.
bool MoveOrRename(DocumentWindow *doc, DialogMode mode, const QString &sourceLabel, const QString &destination);
// OK in "SetBrowser" mode: stores the path of an existing program.
bool SetBrowserPath(const QString &path);

// File > Delete File: asks, deletes the file and closes its window.
void DeleteCurrentFile();

} // namespace change

// `ChangeDialog`: "From:" / "To:" for Move File and Rename File, "Path:" for
// Set default Browser Path. The dialog mode chooses the form when it loads.
class ChangeDialog : public QDialog {
    Q_OBJECT

public:
    explicit ChangeDialog(QWidget *parent = nullptr);
    ~ChangeDialog() override;

    DialogMode mode() const { return m_mode; }
    void ok();
    void browse();

protected:
    // Escape closes the window through its own closing steps.
    void reject() override { close(); }
    void closeEvent(QCloseEvent *event) override;
    void changeEvent(QEvent *event) override;

private:
    DialogMode m_mode = DialogMode::None;
    // The documents stay usable while the dialog is up: it keeps to the one
    // whose file it names.
    QPointer<DocumentWindow> m_document;
    QLabel *m_fromCaption;
    QLabel *m_toCaption; // "Path:" for the browser
    QLabel *m_source;
    QLineEdit *m_destination;
    QPushButton *m_okButton;
    QPushButton *m_cancelButton;
    QPushButton *m_browseButton;
    QPushButton *m_helpButton;
};
