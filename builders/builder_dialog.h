#pragma once

#include <QDialog>
#include <QPointer>

#include <exception>
#include <functional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QToolButton;

// The text box of another dialog that a builder writes into instead of the
// current document: the table template dialog opens the image and
// hyperlink builders for its cell editor this way. While the builder is
// open the owner is disabled and the main window stays disabled (the owner
// keeps it so); OK enables the owner, gives the editor the focus and puts
// the element there; however the builder closes, the owner is enabled and
// active again, with the keyboard on the control that opened the builder.
struct BuilderTarget {
    QPointer<QWidget> owner;
    QPointer<QLineEdit> editor;
    bool isSet() const { return !editor.isNull(); }
};

// The base of every builder dialog. It keeps the conventions they share, so
// that a dialog's own code is only its fields and what they compose:
// - shown without being modal, centred on the screen, the main window
//   disabled while it is open and enabled again however it closes (OK,
//   Cancel, Escape, the close box);
// - spin buttons with the up and down arrow pictures;
// - a Help button that opens the dialog help page;
// - the OK sequence: enable the main window, FocusCurrentDocument, insert,
//   close (with the hourglass while it inserts).
class BuilderDialog : public QDialog {
    Q_OBJECT

public:
    // `name` is the dialog's design name (objectName), `title` its caption.
    BuilderDialog(const QString &name, const QString &title, QWidget *parent = nullptr);
    ~BuilderDialog() override;

    // Creates the dialog, shows it and returns it (it deletes itself on close).
    template <typename Dialog, typename... Args> static Dialog *open(Args &&...args)
    {
        auto *d = new Dialog(std::forward<Args>(args)...);
        d->showBuilder();
        return d;
    }
    void showBuilder();

    // Makes the builder write into `target` instead of the document. Call it
    // before showBuilder.
    void setTarget(const BuilderTarget &target)
    {
        m_target = target;
        m_hasTarget = true;
    }
    bool writesToCellEditor() const { return m_hasTarget; }
    // The dialog whose editor this builder writes into; null for the document.
    QWidget *targetOwner() const { return m_hasTarget ? m_target.owner.data() : nullptr; }

    // Runs `insert` on the current document with the insertion sequence, then
    // closes the dialog. Errors are reported and the dialog still closes.
    void insertAndClose(const std::function<void()> &insert);
    // The same for an element that goes in exactly as given, in place of the
    // selection: into the document, or into the target's editor.
    void insertElementAndClose(const QString &element);
    // The text selected where the element will go when the builder opened:
    // the focused document text box (or the target's editor); empty when
    // nothing is selected.
    QString selectionAtOpening() const;
    // Runs work of the open dialog (a preview, a browse): an error is
    // reported and the dialog stays open with the main window still locked.
    void runKeepingLock(const std::function<void()> &work);
    // Runs the reading of the dialog's file while it is being built. An error
    // is reported once the dialog is shown, over it, and the dialog stays
    // open: a message box raised under the constructor would stand over a
    // window that is not there yet.
    void readWhileBuilding(const std::function<void()> &read);

    void done(int result) override;

protected:
    // While a dialog it called is up (the image or hyperlink builder, the
    // colour picker), this dialog is disabled and waits for it: its close
    // box does nothing then, as for any disabled window.
    void closeEvent(QCloseEvent *event) override;

    // Runs once however the dialog closes, before the main window (or the
    // target's owner) is enabled again.
    virtual void closing() {}

    // A pair of spin buttons named `upName` and `downName` (the up one first)
    // that call `up` and `down`.
    struct Spin {
        QToolButton *up;
        QToolButton *down;
    };
    Spin makeSpin(QWidget *parent, const QString &upName, const QString &downName, std::function<void()> up,
                  std::function<void()> down);
    // A frame named `name` with the title `caption`, which screen readers read.
    static QGroupBox *makeFrame(QWidget *parent, const QString &name, const QString &caption);
    // The value box of a spin: a framed, centred label named `name`, read by
    // screen readers as `caption` (the frame's title).
    static QLabel *makeSpinValue(QWidget *parent, const QString &name, const QString &text, const QString &caption,
                                 int minimumWidth = 34);
    // An editable URL box named Combo1 that adds nothing to its list by
    // itself; it and its text part are read as `caption`.
    static QComboBox *makeUrlBox(QWidget *parent, const QString &caption);
    // The value box with the spin's arrows beside it, in one row.
    static QWidget *spinRow(QLabel *value, const Spin &spin);
    // Runs `save` and closes the dialog; a save that fails is reported and the
    // dialog stays open with what the user entered (the old file is whole).
    void saveAndAccept(const std::function<void()> &save);
    // A "Help" push button named `name`; disabled when help is not available.
    QPushButton *makeHelpButton(QWidget *parent, const QString &name);
    QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption);

private:
    void lock();
    void unlock();

    bool m_locked = false;
    bool m_closed = false;
    bool m_hasTarget = false;
    BuilderTarget m_target;
    // The owner's control that had the keyboard when this builder opened.
    QPointer<QWidget> m_ownerFocus;
    std::exception_ptr m_readError;
};
