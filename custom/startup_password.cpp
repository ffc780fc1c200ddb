#include "custom/startup_password.h"

#include "core/settings.h"
#include "custom/password_check.h"
#include "platform/forms.h"
#include "platform/password_digest.h"
#include "platform/run_error.h"
#include "platform/screen.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QString NormalisePassword(const QString &text)
{
    // One new string and no intermediate copies, so that a caller who
    // wipes the result leaves no copy of the password behind.
    qsizetype n = text.size();
    while (n > 0 && text.at(n - 1) == QLatin1Char(' '))
        --n;
    return text.left(n).toUpper();
}

void StorePassword(const QString &text)
{
    const QString digest = platform::password::digest(NormalisePassword(text));
    // Without a digest the old password stays: an empty value would remove it.
    if (digest.isEmpty())
        throw platform::RunError(platform::ErrOutOfMemory);
    // A password the file did not take must not look set.
    WriteIniOrFail(ini::Options, ini::PW, digest);
}

bool PasswordMatches(const QString &text)
{
    const PasswordCheckResult result = CheckPassword(NormalisePassword(text), StoredPasswords::read());
    if (!result.upgrade.isEmpty())
        WriteIni(ini::Options, ini::PW, result.upgrade);
    return result.matches;
}

PasswordPrompt::PasswordPrompt(std::function<void()> onAccepted, QWidget *parent)
    : QWidget(parent), m_password(new QLineEdit(this)),
      m_check(new PasswordCheck(
          [stored = StoredPasswords::read()](const QString &text) {
              QString entry = NormalisePassword(text);
              const PasswordCheckResult result = CheckPassword(entry, stored);
              platform::password::wipe(entry);
              return result;
          },
          this)),
      m_onAccepted(std::move(onAccepted))
{
    setObjectName(QStringLiteral("Password"));
    setWindowTitle(QStringLiteral("Please Enter Your Password"));
    setAccessibleName(windowTitle());
    setAttribute(Qt::WA_DeleteOnClose);
    m_password->setObjectName(QStringLiteral("Text1"));
    m_password->setAccessibleName(QStringLiteral("Password"));
    m_password->setEchoMode(QLineEdit::Password);
    m_password->setMaxLength(20);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Button(1)"));
    close->setAccessibleName(QStringLiteral("Close"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_password);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(close);
    layout->addLayout(row);
    resize(320, sizeHint().height());
    connect(m_password, &QLineEdit::textChanged, this, &PasswordPrompt::onChange);
    connect(m_check, &PasswordCheck::matched, this, &PasswordPrompt::accept);
    connect(close, &QPushButton::clicked, this, [this] {
        wipeEntry();
        QCoreApplication::exit(0);
    });
    platform::Forms::load(this);
    platform::screen::centre(this);
}

PasswordPrompt::~PasswordPrompt()
{
    wipeEntry();
    platform::Forms::forget(this);
}

void PasswordPrompt::onChange()
{
    m_check->check(m_password->text());
}

void PasswordPrompt::accept(const PasswordCheckResult &result)
{
    // The upgrade of an older plain value can wait for the next time.
    if (!result.upgrade.isEmpty())
        WriteIni(ini::Options, ini::PW, result.upgrade);
    m_password->setEnabled(false);
    hide();
    if (m_onAccepted)
        m_onAccepted();
    close();
}

void PasswordPrompt::closeEvent(QCloseEvent *event)
{
    wipeEntry();
    QWidget::closeEvent(event);
}

void PasswordPrompt::wipeEntry()
{
    // The field's text shares its buffer with the field: wiping it wipes
    // the field's own copy.
    QString typed = m_password->text();
    platform::password::wipe(typed);
    const QSignalBlocker quiet(m_password);
    m_password->clear();
}
