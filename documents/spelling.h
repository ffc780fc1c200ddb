#pragma once

#include "documents/html_syntax.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>

namespace platform {
class SpellingDictionary;
}

// A word of a line: where it starts and how many characters it takes.
struct WordRange {
    int start = 0;
    int length = 0;
    friend bool operator==(const WordRange &, const WordRange &) = default;
};

// The spelling of a page's text, line by line. Only what a reader of the
// page reads is checked: the text outside markup and the values of ALT and
// TITLE. Tags, other attribute values, references (and a word they are part
// of), comments, declarations, script and style, web and mail addresses and
// file names are passed over, and so are words with digits in them.
class SpellChecker {
public:
    static constexpr int MostSuggestions = 8;

    explicit SpellChecker(std::unique_ptr<platform::SpellingDictionary> dictionary);
    ~SpellChecker();

    // The installed dictionary of the language, with the user's own words
    // (PersonalWordsFile()) added; null when the language is not installed.
    static std::unique_ptr<SpellChecker> open(const QString &language);

    // The misspelt words of `line`, which starts in `state` (what the line
    // before it leaves open); the state the next line starts in goes to
    // `next` when given.
    QList<WordRange> misspelt(QStringView line, html::LineState state, html::LineState *next = nullptr) const;
    bool isMisspelt(QStringView word) const;
    QStringList suggestions(const QString &word) const;

    // The word is right from now on, in this run and the next ones: it goes
    // into the user's word list. Throws RunError when the list cannot be
    // written (the word is still taken for this run).
    void addToDictionary(const QString &word);
    // The word is right until the program ends.
    void ignore(const QString &word);
    // Counts the words taken as right: marks made before a change are
    // checked again.
    int revision() const { return m_revision; }
    QString language() const;

private:
    void accept(const QString &word);

    std::unique_ptr<platform::SpellingDictionary> m_dictionary;
    QSet<QString> m_accepted;
    // Words already looked up, and whether they are right: a page repeats
    // its words, and the dictionary takes microseconds for each.
    mutable QHash<QString, bool> m_known;
    mutable QList<html::Span> m_spans;
    mutable QList<html::Span> m_words;
    int m_revision = 0;
};

// The user's own words, one a line, in the program directory.
QString PersonalWordsFile();

// The program's checker for SpellingOption(), opened on first use; null
// while spelling is off. When the dictionary is not installed, spelling is
// turned off (and stored so) with one message.
SpellChecker *ProgramSpellChecker();
// The same without opening it: null until ProgramSpellChecker() opened it
// (a paint cannot wait for the dictionary, nor show a message).
SpellChecker *LoadedSpellChecker();
// Closes the checker (a test, or another language chosen).
void CloseProgramSpellChecker();
