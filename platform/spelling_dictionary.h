#pragma once

#include <QString>
#include <QStringList>

#include <memory>

class Hunspell;

namespace platform {

// The spelling dictionaries installed on the host (Hunspell's, in
// /usr/share/hunspell): a language such as "en_US" is a pair of files
// en_US.aff and en_US.dic.
QStringList installedDictionaries();

// One language's words, through Hunspell. Words are tested one at a time,
// without the characters around them.
class SpellingDictionary {
public:
    // The installed dictionary of the language, or null when it is not
    // installed (or its files cannot be read).
    static std::unique_ptr<SpellingDictionary> open(const QString &language);
    ~SpellingDictionary();

    const QString &language() const { return m_language; }
    bool isCorrect(QStringView word) const;
    // Likely meant words, the likeliest first, at most `most`.
    QStringList suggestions(QStringView word, int most) const;
    // Takes the word as correct until the dictionary is closed.
    void add(QStringView word);

private:
    SpellingDictionary(const QString &language, std::unique_ptr<Hunspell> hunspell);
    std::string encode(QStringView word) const;
    QString decode(const std::string &word) const;

    QString m_language;
    std::unique_ptr<Hunspell> m_hunspell;
    bool m_utf8 = true;
};

} // namespace platform
