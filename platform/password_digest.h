#pragma once

#include <QString>

// Salted one-way digests of passwords (Argon2id through libsodium).
namespace platform::password {

// "$argon2id$..." for the text.
QString digest(const QString &text);
// Whether a stored value is a digest (rather than an older plain value).
bool isDigest(const QString &stored);
bool verify(const QString &stored, const QString &text);

// Tests use the cheapest cost so that a digest takes a millisecond.
void useMinimumCost(bool minimum);

} // namespace platform::password
