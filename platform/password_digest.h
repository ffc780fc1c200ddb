#pragma once

#include <QByteArray>
#include <QString>

// Salted one-way digests of passwords (Argon2id through libsodium).
namespace platform::password {

// "$argon2id$..." for the text.
QString digest(const QString &text);
// Whether a stored value is a digest (rather than an older plain value).
bool isDigest(const QString &stored);
bool verify(const QString &stored, const QString &text);

// Whether two texts are equal, in a time that depends on neither of them (an
// older plain password is compared this way).
bool equalInConstantTime(const QString &a, const QString &b);

// Overwrites the memory of a text that held a password, every copy sharing
// it included, and empties it.
void wipe(QString &text);
void wipe(QByteArray &bytes);

// Tests use the cheapest cost so that a digest takes a millisecond.
void useMinimumCost(bool minimum);

} // namespace platform::password
