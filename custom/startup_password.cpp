#include "custom/startup_password.h"

#include "core/settings.h"
#include "platform/forms.h"
#include "platform/password_digest.h"
#include "platform/run_error.h"
#include "platform/screen.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

QString NormalisePassword(const QString &text)
{
    QString t = text;
    while (t.endsWith(QLatin1Char(' ')))
        t.chop(1);
    return t.toUpper();
}

void StorePassword(const QString &text)
{
    const QString digest = platform::password::digest(NormalisePassword(text));
    // Without a digest the old password stays: an empty value would remove it.
    if (digest.isEmpty())
        throw platform::RunError(platform::ErrOutOfMemory);
    WriteIni(ini::Options, ini::PW, digest);
}

bool PasswordMatches(const QString &text)
{
    const QString entry = NormalisePassword(text);
    const QString stored = GetIni(ini::Options, ini::PW);
    if (!stored.isEmpty()) {
        if (platform::password::isDigest(stored)) {
            if (platform::password::verify(stored, entry))
                return true;
        } else if (stored.toUpper() == entry) {
            // The upgrade to a digest can wait for the next time if it fails.
            try {
                StorePassword(entry);
            } catch (const platform::RunError &) {
            }
            return true;
        }
    }
    const QString recovery = GetIni(ini::Options, ini::Recovery);
    return !recovery.isEmpty() && platform::password::verify(recovery, entry);
}

PasswordPrompt::PasswordPrompt(std::function<void()> onAccepted, QWidget *parent)
    : QWidget(parent), m_text1(new QLineEdit(this)), m_onAccepted(std::move(onAccepted))
{
    setObjectName(QStringLiteral("Password"));
    setWindowTitle(QStringLiteral("Please Enter Your Password"));
    setAccessibleName(windowTitle());
    setAttribute(Qt::WA_DeleteOnClose);
    m_text1->setObjectName(QStringLiteral("Text1"));
    m_text1->setAccessibleName(QStringLiteral("Password"));
    m_text1->setEchoMode(QLineEdit::Password);
    m_text1->setMaxLength(20);
    auto *close = new QPushButton(QStringLiteral("Close"), this);
    close->setObjectName(QStringLiteral("Button(1)"));
    close->setAccessibleName(QStringLiteral("Close"));
    auto *layout = new QVBoxLayout(this);
    layout->addWidget(m_text1);
    auto *row = new QHBoxLayout;
    row->addStretch();
    row->addWidget(close);
    layout->addLayout(row);
    resize(320, sizeHint().height());
    connect(m_text1, &QLineEdit::textChanged, this, &PasswordPrompt::onChange);
    connect(close, &QPushButton::clicked, this, [] { QCoreApplication::exit(0); });
    platform::Forms::load(this);
    platform::screen::centre(this);
}

PasswordPrompt::~PasswordPrompt()
{
    platform::Forms::forget(this);
}

void PasswordPrompt::onChange()
{
    if (!PasswordMatches(m_text1->text()))
        return;
    m_text1->setEnabled(false);
    hide();
    if (m_onAccepted)
        m_onAccepted();
    close();
}
