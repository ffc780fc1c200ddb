#pragma once

#include <QString>
#include <QStringView>

// Whether `text` holds a character the text box takes for a line break
// (CR, LF, the paragraph separator, the two frame marks): a term or a
// replacement without one lies within a line.
bool HoldsLineBreak(QStringView text);

// A term looked for again and again in long texts. find() gives exactly
// what QStringView::indexOf gives (the same case folding), but checks eight
// characters at a time against the term's first and last letters, in every
// case that folds to them, and compares only where both fit: Qt's own search
// folds the case of every character of the page, which on a page of many
// megabytes is most of the time a Find Next or a Replace All takes. The
// cases are worked out once, when the finder is made.
class TermFinder {
public:
    TermFinder(const QString &term, Qt::CaseSensitivity cs);

    // The first occurrence at or after `from`, or -1.
    qsizetype find(QStringView text, qsizetype from) const;

    const QString &term() const { return m_term; }

private:
    static constexpr int MaxForms = 4;
    // The characters that fold to the same one as `c` (itself included),
    // or 0 when there are more than MaxForms.
    static int formsOf(char16_t c, Qt::CaseSensitivity cs, char16_t *forms);
    bool matchesAt(const char16_t *at) const;
    // The search of a text of eight starts or more, checking the first
    // `Forms` forms of the first and last letters.
    template <int Forms> qsizetype findEightAtATime(const char16_t *s, qsizetype from, qsizetype lastStart) const;

    QString m_term;
    Qt::CaseSensitivity m_cs;
    // Without the quick way (an empty term, a surrogate in it, a letter of
    // many forms): Qt's own search.
    bool m_quick = false;
    // Neither letter has more than two forms (most have one or two).
    bool m_twoForms = false;
    char16_t m_first[MaxForms] = {};
    char16_t m_last[MaxForms] = {};
};
