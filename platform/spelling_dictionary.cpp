/*
 * Finds the Hunspell dictionaries installed in one folder and wraps one of them for checking,
 * suggesting and adding words. open() accepts only a name that installedDictionaries() lists, so
 * the file checks there decide what Hunspell gets to read. Each object owns its Hunspell instance;
 * words pass through encode() on the way in and suggestions through decode() on the way out, in
 * the encoding the dictionary declares.
 */
#include "platform/spelling_dictionary.h"

#include "platform/host_listing.h"

#include <QFile>
#include <QStringDecoder>
#include <QStringEncoder>

#include <hunspell.hxx>

#include <algorithm>

namespace platform {

namespace {

const QString kFolder = QStringLiteral("/usr/share/hunspell");

// A language names two files in the folder: nothing that could reach
// outside it.
bool isLanguageName(const QString &name)
{
    if (name.isEmpty() || name.size() > 40)
        return false;
    // No dot or slash can pass, so a name such as "../x" is refused.
    return std::all_of(name.begin(), name.end(), [](QChar c) {
        return (c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z') || (c >= u'0' && c <= u'9') || c == u'_' ||
               c == u'-';
    });
}

} // namespace

QStringList installedDictionaries()
{
    const QHash<QString, fs::EntryKind> entries = fs::folderEntries(kFolder);
    QStringList languages;
    for (auto it = entries.begin(); it != entries.end(); ++it) {
        if (it.value() != fs::EntryKind::File || !it.key().endsWith(QLatin1String(".dic")))
            continue;
        // "en_GB.dic" loses its last 4 characters; "en_GB" is then listed only if "en_GB.aff" is a
        // regular file too.
        const QString language = it.key().chopped(4);
        if (isLanguageName(language) && entries.value(language + QLatin1String(".aff")) == fs::EntryKind::File)
            languages.append(language);
    }
    // A QHash is walked in no fixed order, so the list needs sorting to come out the same each
    // time.
    languages.sort(Qt::CaseInsensitive);
    return languages;
}

// Returns null for a name that is not listed. The match is case-sensitive: "en_gb" does not open
// "en_GB".
std::unique_ptr<SpellingDictionary> SpellingDictionary::open(const QString &language)
{
    // Hunspell reads the files itself: only regular files of the folder
    // reach it, never a FIFO that would leave it waiting.
    if (!installedDictionaries().contains(language))
        return nullptr;
    const QByteArray base = QFile::encodeName(kFolder + QLatin1Char('/') + language);
    auto hunspell = std::make_unique<Hunspell>((base + ".aff").constData(), (base + ".dic").constData());
    return std::unique_ptr<SpellingDictionary>(new SpellingDictionary(language, std::move(hunspell)));
}

SpellingDictionary::SpellingDictionary(const QString &language, std::unique_ptr<Hunspell> hunspell)
    : m_language(language), m_hunspell(std::move(hunspell))
{
    // Settled once here, as encode() and decode() test it for each word.
    const QString encoding = QString::fromStdString(m_hunspell->get_dict_encoding());
    m_utf8 = encoding.compare(QLatin1String("UTF-8"), Qt::CaseInsensitive) == 0 ||
             encoding.compare(QLatin1String("UTF8"), Qt::CaseInsensitive) == 0;
}

SpellingDictionary::~SpellingDictionary() = default;

std::string SpellingDictionary::encode(QStringView word) const
{
    if (m_utf8)
        return word.toUtf8().toStdString();
    // Dictionaries in an 8-bit encoding: a word it cannot hold is simply
    // not found.
    QStringEncoder encoder(m_hunspell->get_dict_encoding().c_str());
    // When Qt has no converter for the declared encoding, Latin-1 stands in, as it does in
    // decode().
    if (!encoder.isValid())
        return word.toLatin1().toStdString();
    const QByteArray bytes = encoder(word);
    return bytes.toStdString();
}

QString SpellingDictionary::decode(const std::string &word) const
{
    if (m_utf8)
        return QString::fromStdString(word);
    QStringDecoder decoder(m_hunspell->get_dict_encoding().c_str());
    const QByteArray bytes = QByteArray::fromStdString(word);
    return decoder.isValid() ? QString(decoder(bytes)) : QString::fromLatin1(bytes);
}

bool SpellingDictionary::isCorrect(QStringView word) const
{
    return m_hunspell->spell(encode(word));
}

QStringList SpellingDictionary::suggestions(QStringView word, int most) const
{
    QStringList out;
    for (const std::string &s : m_hunspell->suggest(encode(word))) {
        // A `most` of 0 or less gives an empty list.
        if (out.size() >= most)
            break;
        out.append(decode(s));
    }
    return out;
}

void SpellingDictionary::add(QStringView word)
{
    // Hunspell keeps an added word in memory only; the dictionary files stay unchanged, so the
    // word is gone with this object.
    m_hunspell->add(encode(word));
}

} // namespace platform
