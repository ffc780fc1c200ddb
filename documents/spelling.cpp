/*
 * Finds misspelt words in a line of HTML and keeps the program's one shared checker. The HTML
 * scanner first picks out the stretches a reader sees; these are cut at blanks into chunks,
 * addresses are dropped, and the words left are looked up among the accepted words, then the
 * remembered answers, then in the dictionary. Accepting a word raises the revision, which tells
 * holders of earlier results to check again. ProgramSpellChecker opens the shared checker, and
 * LoadedSpellChecker merely hands out what is already open.
 */
#include "documents/spelling.h"

#include "core/messages.h"
#include "core/program.h"
#include "core/settings.h"
#include "documents/error_report.h"
#include "documents/file_names.h"
#include "platform/file_system.h"
#include "platform/spelling_dictionary.h"

namespace {

// Words longer than this are not words (a run of letters pasted by
// mistake, an encoded string); the dictionary would spend long on them.
constexpr int kLongestWord = 60;
// The looked-up words kept: far more than a page holds.
constexpr int kKnownWords = 50000;

// Shared by the checkers rather than counted in each one, so a newly opened checker does not
// repeat the revision of a closed one and marks made with the old one are not taken as current.
int g_revisions = 0;

// Combining marks count, so a letter followed by a separate accent is not split into two words.
bool isWordCharacter(QChar c)
{
    return c.isLetterOrNumber() || c.isMark();
}

bool isApostrophe(QChar c)
{
    return c == u'\'' || c == QChar(0x2019);
}

// A run of characters without blanks that is an address or a file name
// rather than words.
bool isAddress(QStringView chunk)
{
    if (chunk.contains(u"://") || chunk.contains(u'@') || chunk.contains(u'/') || chunk.contains(u'\\') ||
        chunk.startsWith(u"www.", Qt::CaseInsensitive) || chunk.startsWith(u"mailto:", Qt::CaseInsensitive))
        return true;
    // "index.htm", "example.com": a dot with a letter or digit after it.
    for (qsizetype i = 1; i + 1 < chunk.size(); ++i) {
        // The loop bounds leave a neighbour on both sides of the dot, so the full stop in "end."
        // does not make an address.
        if (chunk[i] == u'.' && isWordCharacter(chunk[i + 1]) && isWordCharacter(chunk[i - 1]))
            return true;
    }
    return false;
}

std::unique_ptr<SpellChecker> g_programChecker;

} // namespace

SpellChecker::SpellChecker(std::unique_ptr<platform::SpellingDictionary> dictionary)
    : m_dictionary(std::move(dictionary)), m_revision(++g_revisions)
{
}

SpellChecker::~SpellChecker() = default;

std::unique_ptr<SpellChecker> SpellChecker::open(const QString &language)
{
    std::unique_ptr<platform::SpellingDictionary> dictionary = platform::SpellingDictionary::open(language);
    if (!dictionary)
        return nullptr;
    auto checker = std::make_unique<SpellChecker>(std::move(dictionary));
    // A word list that cannot be read leaves the dictionary as it is.
    IgnoreErrors([&checker] {
        const QString file = PersonalWordsFile();
        if (!FileExists(file))
            return;
        for (const QString &line : platform::fs::readLines(file)) {
            const QString word = line.trimmed();
            if (!word.isEmpty())
                checker->accept(word);
        }
    });
    return checker;
}

QString SpellChecker::language() const
{
    return m_dictionary->language();
}

bool SpellChecker::isMisspelt(QStringView word) const
{
    const QString w = word.toString();
    // A word accepted as "widget" also covers "Widget" and "WIDGET"; one accepted as "Widget" does
    // not cover "widget" here.
    if (m_accepted.contains(w) || m_accepted.contains(w.toLower()))
        return false;
    const auto known = m_known.constFind(w);
    if (known != m_known.constEnd())
        return !known.value();
    // The store is emptied whole at its limit; the words are simply looked up again when they next
    // occur.
    if (m_known.size() >= kKnownWords)
        m_known.clear();
    const bool right = m_dictionary->isCorrect(word);
    m_known.insert(w, right);
    return !right;
}

QList<WordRange> SpellChecker::misspelt(QStringView line, html::LineState state, html::LineState *next) const
{
    // These two lists are members so that their storage is reused from line to line. A call
    // therefore overwrites the results of the one before, and two calls on one checker must not
    // overlap.
    m_spans.clear();
    m_words.clear();
    const html::LineState after = html::scanLine(line, state, m_spans, m_words);
    if (next)
        *next = after;
    // A word that a reference begins or ends is not checked: "caf&eacute;"
    // is right, though "caf" alone is not.
    QSet<int> referenceEdges;
    // In "caf&eacute;" the reference starts at 3 and is 8 long, which gives the edges 3 and 11.
    // The word "caf" ends at 3, and where its stretch ends there too it is skipped.
    for (const html::Span &s : std::as_const(m_spans)) {
        if (s.part == html::Part::Reference) {
            referenceEdges.insert(s.start);
            referenceEdges.insert(s.start + s.length);
        }
    }
    QList<WordRange> out;
    for (const html::Span &stretch : std::as_const(m_words)) {
        const int end = stretch.start + stretch.length;
        int i = stretch.start;
        while (i < end) {
            if (line[i].isSpace()) {
                ++i;
                continue;
            }
            int chunkEnd = i;
            while (chunkEnd < end && !line[chunkEnd].isSpace())
                ++chunkEnd;
            if (!isAddress(line.mid(i, chunkEnd - i))) {
                for (int w = i; w < chunkEnd;) {
                    if (!isWordCharacter(line[w])) {
                        ++w;
                        continue;
                    }
                    int wordEnd = w;
                    bool digits = false;
                    while (wordEnd < chunkEnd) {
                        const QChar c = line[wordEnd];
                        if (isWordCharacter(c)) {
                            // The scan goes on after a digit, so that "mp3s" is skipped as a whole
                            // and no rest of it is checked as a word.
                            digits = digits || c.isDigit();
                            ++wordEnd;
                        } else if (isApostrophe(c) && wordEnd + 1 < chunkEnd && isWordCharacter(line[wordEnd + 1])) {
                            ++wordEnd;
                        } else {
                            break;
                        }
                    }
                    const bool touchesReference = (w == stretch.start && referenceEdges.contains(w)) ||
                                                  (wordEnd == end && referenceEdges.contains(wordEnd));
                    const int length = wordEnd - w;
                    // The cheap tests stand first, so that isMisspelt, which may go to the
                    // dictionary, runs just for words that pass them.
                    if (!digits && !touchesReference && length <= kLongestWord && isMisspelt(line.mid(w, length)))
                        out.append({w, length});
                    w = wordEnd;
                }
            }
            i = chunkEnd;
        }
    }
    return out;
}

QStringList SpellChecker::suggestions(const QString &word) const
{
    return m_dictionary->suggestions(word, MostSuggestions);
}

// The common step behind loading, ignoring and adding a word. The remembered answers are dropped
// because they were given before the dictionary had this word.
void SpellChecker::accept(const QString &word)
{
    m_accepted.insert(word);
    m_dictionary->add(word);
    m_known.clear();
    m_revision = ++g_revisions;
}

void SpellChecker::ignore(const QString &word)
{
    accept(word);
}

void SpellChecker::addToDictionary(const QString &word)
{
    accept(word);
    const QString file = PersonalWordsFile();
    QStringList words = FileExists(file) ? platform::fs::readLines(file) : QStringList();
    // Accepted above in either case; the file is left as it is when it already holds the word in
    // the same letter case.
    if (words.contains(word))
        return;
    words.append(word);
    platform::fs::writeOwnFile(file, platform::fs::lineBytes(words));
}

QString PersonalWordsFile()
{
    return ProgramFile(QStringLiteral("words.fle"));
}

SpellChecker *ProgramSpellChecker()
{
    const SpellingChoice &choice = SpellingOption();
    if (!choice.on)
        return nullptr;
    // An open checker is reused while its language is still the chosen one. Otherwise the
    // assignment below destroys it, so pointers handed out earlier must not be kept across this
    // call.
    if (g_programChecker && g_programChecker->language() == choice.language)
        return g_programChecker.get();
    g_programChecker = SpellChecker::open(choice.language);
    if (!g_programChecker) {
        const QString language = choice.language;
        // Turned off before the message is shown, so that later calls return null at once instead
        // of trying the dictionary and showing the message again.
        program().options.spelling.on = false;
        IgnoreErrors([] { WriteIni(ini::Options, ini::Spelling, QStringLiteral("No")); });
        Inform(QStringLiteral("The dictionary for ") + language + QStringLiteral(" is not installed.") +
               QStringLiteral("\n\nSpelling has been turned off."));
    }
    return g_programChecker.get();
}

SpellChecker *LoadedSpellChecker()
{
    // Turning spelling off does not close the checker, so the option has to be tested as well.
    return SpellingOption().on ? g_programChecker.get() : nullptr;
}

void CloseProgramSpellChecker()
{
    g_programChecker.reset();
}
