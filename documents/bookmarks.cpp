/*
 * Turns bookmark names into page comments and finds them again by plain text search, keeping no
 * state between calls. A name listed by Scan() goes to Find(), whose result, unless it is -1, is
 * the `at` that SelectionLength() expects.
 */
#include "documents/bookmarks.h"

namespace bookmarks {

namespace {
const QString kOpening = QStringLiteral("<!--BOOKMARK=");
constexpr int kNameWindow = 35;
constexpr int kScanStep = 20;
} // namespace

QString Comment(const QString &name)
{
    return kOpening + name + QStringLiteral("-->");
}

QString CleanName(const QString &typed)
{
    QString name = typed;
    while (name.endsWith(QLatin1Char(' ')))
        name.chop(1);
    return name;
}

QString ReadBackName(const QString &name)
{
    const QString window = name.left(kNameWindow);
    const qsizetype hyphen = window.indexOf(QLatin1Char('-'));
    return hyphen < 0 ? window : window.left(hyphen);
}

QStringList Scan(const QString &text)
{
    QStringList names;
    qsizetype from = 0;
    while (from < text.size() - 1) {
        const qsizetype at = text.indexOf(kOpening, from, Qt::CaseSensitive);
        if (at < 0)
            break;
        // mid() stops at the text's end, so a comment cut off there still gives a name.
        names.append(ReadBackName(text.mid(at + kOpening.size(), kNameWindow)));
        from = at + kScanStep;
    }
    return names;
}

int Find(const QString &text, const QString &entry)
{
    return int(text.indexOf(kOpening + entry, 0, Qt::CaseSensitive));
}

int SelectionLength(const QString &text, int at, const QString &entry)
{
    const qsizetype name = at + kOpening.size();
    // For "a-b" listed as "a" at 0, the name starts at 13, the closing is found at 16 and the
    // length is 19.
    const qsizetype close = text.indexOf(QStringLiteral("-->"), name + entry.size());
    if (close >= 0 && close - name <= kNameWindow)
        return int(close + 3 - at);
    return int(Comment(entry).size());
}

} // namespace bookmarks
