#pragma once

#include <QDialog>

class QGroupBox;
class QLabel;
class QToolButton;

#include <functional>

class QPushButton;
class QToolButton;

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

    // Runs `insert` on the current document with the insertion sequence, then
    // closes the dialog. Errors are reported and the dialog still closes.
    void insertAndClose(const std::function<void()> &insert);

    void done(int result) override;

protected:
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
    // The value box with the spin's arrows beside it, in one row.
    static QWidget *spinRow(QLabel *value, const Spin &spin);
    // Runs `save` and closes the dialog; a save that fails is reported and the
    // dialog stays open with what the user entered (the old file is whole).
    void saveAndAccept(const std::function<void()> &save);
    // A "Help" push button named `name`; disabled when help is not available.
    QPushButton *makeHelpButton(QWidget *parent, const QString &name);
    QPushButton *makeButton(QWidget *parent, const QString &name, const QString &caption);

private:
    void unlock();

    bool m_locked = false;
};
