#pragma once

#include <QString>
#include <QWidget>

#include <functional>

class QLineEdit;
class PasswordCheck;
struct PasswordCheckResult;

// The start-up password: normalised (trailing blanks removed, upper case),
// kept in Options/PW as a salted digest. An older plain value is still
// accepted and is replaced by its digest when it is entered correctly.
QString NormalisePassword(const QString &text);
// Stores the digest of the normalised text in Options/PW. Throws RunError
// when no digest can be made or tagsm.ini cannot be written; the stored
// password is then unchanged.
void StorePassword(const QString &text);
// Whether the text opens the program: it matches PW, or the recovery code
// whose digest is kept in Options/Recovery (none when that is empty).
bool PasswordMatches(const QString &text);

// `Password`: "Please Enter Your Password". A matching entry hides the
// prompt, runs `onAccepted` (which shows the main window) and closes the
// prompt; "Close" ends the program. Entries are checked on a thread of their
// own (see PasswordCheck), and the typed text is wiped when the prompt goes.
class PasswordPrompt : public QWidget {
    Q_OBJECT

public:
    explicit PasswordPrompt(std::function<void()> onAccepted, QWidget *parent = nullptr);
    ~PasswordPrompt() override;

    QLineEdit *field() const { return m_password; }

protected:
    void closeEvent(QCloseEvent *event) override;

private:
    void onChange();
    void accept(const PasswordCheckResult &result);
    void wipeEntry();

    QLineEdit *m_password;
    PasswordCheck *m_check;
    std::function<void()> m_onAccepted;
};
