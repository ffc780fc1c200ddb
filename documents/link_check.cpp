/*
 * Scans HTML text for link values and anchor names, and reports links that lead nowhere on the
 * host or cannot be checked. A check takes a page's links in text order, splits each into path and
 * fragment, makes the path an absolute, cleaned host path and walks it folder by folder; a
 * fragment is then looked up among the names of the target page. Folder listings and anchor sets
 * stay for the life of the checker, so later changes on disk go unseen. Open texts have to be
 * handed over before the checks that should use them.
 */
#include "documents/link_check.h"

#include "platform/dos_path.h"
#include "platform/host_listing.h"
#include "platform/text_codec.h"

#include <QDir>
#include <QRegularExpression>
#include <QUrl>

#include <algorithm>

using platform::fs::EntryKind;

namespace {

// A page read for its anchors is at most this long; anything longer is no
// page of this site.
constexpr qint64 MaxTargetBytes = 16 * 1024 * 1024;

bool isNameChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'-' || c == u'_' || c == u':' || c == u'.';
}

bool isOneOf(QStringView word, std::initializer_list<const char16_t *> words)
{
    return std::any_of(words.begin(), words.end(),
                       [&](const char16_t *w) { return word.compare(QStringView(w), Qt::CaseInsensitive) == 0; });
}

// Calls `attribute(tag, name, valueOffset, valueLength)` for every attribute
// with a value of every start tag. Comments are skipped, and so is the
// content of scripts and style sheets. One pass; a tag or value never closed
// ends at the end of the text.
template <typename F> void scanAttributes(QStringView text, F attribute)
{
    const qsizetype n = text.size();
    qsizetype i = 0;
    while (i < n) {
        const qsizetype lt = text.indexOf(u'<', i);
        if (lt < 0)
            return;
        if (text.mid(lt, 4) == u"<!--") {
            const qsizetype end = text.indexOf(u"-->", lt + 4);
            if (end < 0)
                return;
            i = end + 3;
            continue;
        }
        const bool endTag = lt + 1 < n && text.at(lt + 1) == u'/';
        qsizetype j = lt + (endTag ? 2 : 1);
        const qsizetype nameStart = j;
        while (j < n && isNameChar(text.at(j)))
            ++j;
        // A "<" with no tag name after it, as in "a < b" or "<!DOCTYPE", is plain text: the scan
        // goes on one character later.
        if (j == nameStart) {
            i = lt + 1;
            continue;
        }
        const QStringView tag = text.mid(nameStart, j - nameStart);
        // A "<" ends the tag as well as ">", so a tag left open does not swallow the one that
        // follows it.
        while (j < n && text.at(j) != u'>' && text.at(j) != u'<') {
            const QChar c = text.at(j);
            // Stray separators are stepped over here, so the name below starts on a character its
            // loop accepts and j moves on in every turn.
            if (c.isSpace() || c == u'/' || c == u'"' || c == u'\'' || c == u'=') {
                ++j;
                continue;
            }
            const qsizetype nameAt = j;
            while (j < n && !text.at(j).isSpace() && !QStringView(u"=><").contains(text.at(j)))
                ++j;
            const QStringView name = text.mid(nameAt, j - nameAt);
            qsizetype k = j;
            while (k < n && text.at(k).isSpace())
                ++k;
            // An attribute without a value, such as "disabled", is not passed on; k already stands
            // at whatever follows it.
            if (k >= n || text.at(k) != u'=') {
                j = k;
                continue;
            }
            ++k;
            while (k < n && text.at(k).isSpace())
                ++k;
            qsizetype start = k;
            qsizetype end = k;
            if (k < n && (text.at(k) == u'"' || text.at(k) == u'\'')) {
                start = k + 1;
                // Only the same quote closes the value, so "it's" in double quotes is one value.
                // With no closing quote the value runs to n, and the min below keeps j from
                // passing the end.
                end = text.indexOf(text.at(k), start);
                if (end < 0)
                    end = n;
                j = std::min(end + 1, n);
            } else {
                // A "/" belongs to an unquoted value: <a href=dir/> gives "dir/".
                while (end < n && !text.at(end).isSpace() && text.at(end) != u'>')
                    ++end;
                j = end;
            }
            if (!endTag)
                attribute(tag, name, start, end - start);
        }
        // A ">" is passed, but a "<" is left in place to open the next tag.
        i = j < n && text.at(j) == u'>' ? j + 1 : j;
        if (!endTag && isOneOf(tag, {u"script", u"style"})) {
            // Markup written inside a script would otherwise count as tags. The scan resumes at
            // the "<" of the closing tag, which is then read as an end tag.
            const QString close = QStringLiteral("</") + tag.toString();
            const qsizetype end = text.indexOf(close, i, Qt::CaseInsensitive);
            i = end < 0 ? n : end;
        }
    }
}

// The part of a link before its "#" and "?", and the name after the "#".
struct LinkParts {
    QString path;
    QString fragment;
    bool hasFragment = false;
};

// The text is split before it is percent-decoded, so an encoded "#" or "?" stays part of a name:
// "a%23b.htm?x=1#top" gives the path "a#b.htm" and the fragment "top". The "#" is cut first, so a
// "?" after it belongs to the fragment.
LinkParts partsOf(const QString &value)
{
    LinkParts p;
    QString rest = value;
    if (const qsizetype hash = rest.indexOf(u'#'); hash >= 0) {
        p.hasFragment = true;
        p.fragment = QUrl::fromPercentEncoding(rest.mid(hash + 1).toUtf8());
        rest.truncate(hash);
    }
    if (const qsizetype query = rest.indexOf(u'?'); query >= 0)
        rest.truncate(query);
    p.path = QUrl::fromPercentEncoding(rest.toUtf8());
    return p;
}

// At least two characters must stand before the colon: "mailto:x" has a scheme, the drive letter
// of "C:\a.htm" does not.
bool hasScheme(const QString &value)
{
    static const QRegularExpression scheme(QStringLiteral(R"(\A[A-Za-z][A-Za-z0-9+.\-]+:)"));
    return scheme.match(value).hasMatch();
}

bool isDrivePath(const QString &path)
{
    return path.size() >= 3 && path.at(0).isLetter() && path.at(1) == u':' &&
           (path.at(2) == u'\\' || path.at(2) == u'/');
}

} // namespace

QList<PageLink> LinksIn(QStringView text)
{
    QList<PageLink> links;
    // Line breaks are counted only from the previous link's value to this one, which works because
    // the scan reports values in ascending order.
    int line = 1;
    qsizetype counted = 0;
    scanAttributes(text, [&](QStringView, QStringView name, qsizetype start, qsizetype length) {
        if (!isOneOf(name, {u"href", u"src", u"background", u"action", u"lowsrc"}))
            return;
        line += int(text.mid(counted, start - counted).count(u'\n'));
        counted = start;
        links.append({line, int(start), int(length), text.mid(start, length).toString()});
    });
    return links;
}

// Names keep their letter case, so "#Top" does not find an anchor "top". A name attribute counts
// on an "a" tag only, an id on any tag.
QSet<QString> AnchorsIn(QStringView text)
{
    QSet<QString> names;
    scanAttributes(text, [&](QStringView tag, QStringView name, qsizetype start, qsizetype length) {
        if (name.compare(u"id", Qt::CaseInsensitive) == 0 ||
            (name.compare(u"name", Qt::CaseInsensitive) == 0 && tag.compare(u"a", Qt::CaseInsensitive) == 0))
            names.insert(text.mid(start, length).trimmed().toString());
    });
    return names;
}

namespace link_reason {
QString missing()
{
    return QStringLiteral("no such file");
}
QString caseDiffers(const QString &realName)
{
    return QStringLiteral("no such file: the folder has \"%1\", whose letter case differs").arg(realName);
}
QString noAnchor(const QString &name)
{
    return QStringLiteral("no anchor named \"%1\" in that page").arg(name);
}
QString notChecked()
{
    return QStringLiteral("not checked");
}
QString outsideDrives()
{
    return QStringLiteral("outside every drive");
}
QString notAFile()
{
    return QStringLiteral("not a file");
}
} // namespace link_reason

// The cleaned path is the key check() looks up. Dropping the stored anchors makes the next lookup
// read them from the new text.
void LinkChecker::setOpenText(const QString &hostPath, const QString &text)
{
    m_openTexts.insert(QDir::cleanPath(hostPath), text);
    m_anchors.remove(QDir::cleanPath(hostPath));
}

// The reference points into m_folders and may not outlive the next call that adds a folder;
// resolve() is done with it before it goes one level down.
const QHash<QString, EntryKind> &LinkChecker::folder(const QString &hostFolder)
{
    auto it = m_folders.find(hostFolder);
    if (it == m_folders.end())
        it = m_folders.insert(hostFolder, platform::fs::folderEntries(hostFolder));
    return *it;
}

// A kind means the path exists. No kind but a realName means that one name on the way, perhaps a
// folder's, differs only in letter case; neither means that it is missing.
LinkChecker::Resolved LinkChecker::resolve(const QString &hostPath)
{
    // Walked from the root one name at a time, each looked up in its folder
    // exactly as written: a browser here finds "Banner.GIF", not "banner.gif".
    const QStringList names = hostPath.split(u'/', Qt::SkipEmptyParts);
    QString at = QStringLiteral("/");
    EntryKind kind = EntryKind::Directory;
    for (const QString &name : names) {
        // Names are left but the last one found is no folder, as in "/a.htm/b".
        if (kind != EntryKind::Directory)
            return {};
        const QHash<QString, EntryKind> &entries = folder(at);
        const QString next = at.endsWith(u'/') ? at + name : at + u'/' + name;
        if (const auto found = entries.constFind(name); found != entries.constEnd()) {
            kind = *found;
        } else if (entries.isEmpty()) {
            // A folder that may be passed but not listed: ask for the name itself.
            const std::optional<EntryKind> direct = platform::fs::entryKind(next);
            if (!direct)
                return {};
            kind = *direct;
        } else {
            // Reached only after the exact name was not found. If several entries differ only in
            // case, the one the hash yields first is named.
            for (auto e = entries.constBegin(); e != entries.constEnd(); ++e) {
                if (e.key().compare(name, Qt::CaseInsensitive) == 0)
                    return {std::nullopt, e.key()};
            }
            return {};
        }
        at = next;
    }
    return {kind, {}};
}

// Expects a cleaned path. A page that cannot be read, or is too long, is stored with no names, so
// each fragment pointing into it is reported.
const QSet<QString> &LinkChecker::anchorsOf(const QString &hostPath)
{
    auto it = m_anchors.find(hostPath);
    if (it != m_anchors.end())
        return *it;
    QSet<QString> names;
    if (const auto open = m_openTexts.constFind(hostPath); open != m_openTexts.constEnd())
        names = AnchorsIn(*open);
    else if (const std::optional<QByteArray> bytes = platform::fs::readRegularFile(hostPath, MaxTargetBytes))
        names = AnchorsIn(platform::decodeText(*bytes));
    return *m_anchors.insert(hostPath, names);
}

QList<LinkFinding> LinkChecker::check(const QString &pageDos, QStringView text)
{
    QList<LinkFinding> findings;
    // Stays empty when the page has no drive path or its folder cannot be mapped; relative links
    // are then reported as not checked, while drive and rooted links are still resolved.
    std::optional<QString> pageFolder;
    try {
        if (platform::isDrivePath(pageDos))
            pageFolder = QDir::cleanPath(platform::DriveMap::instance().toHost(platform::dosDirectory(pageDos)));
    } catch (...) {
        // A page outside every drive: its relative links have no folder.
    }
    // Filled at the first link that stays on this page, so a page without one is not scanned a
    // second time.
    std::optional<QSet<QString>> ownAnchors;

    for (const PageLink &link : LinksIn(text)) {
        const QString value = link.value.trimmed();
        if (value.isEmpty())
            continue;
        auto report = [&](const QString &why) { findings.append({pageDos, link, why}); };
        if (hasScheme(value) && !isDrivePath(value)) {
            report(link_reason::notChecked());
            continue;
        }
        const LinkParts parts = partsOf(value);
        // A link without a path, such as "#top" or "?x=1", stays on this page; without a fragment
        // there is nothing to look up.
        if (parts.path.isEmpty()) {
            if (!ownAnchors)
                ownAnchors = AnchorsIn(text);
            if (parts.hasFragment && !ownAnchors->contains(parts.fragment))
                report(link_reason::noAnchor(parts.fragment));
            continue;
        }
        QString host;
        QString path = parts.path;
        path.replace(u'\\', u'/');
        if (isDrivePath(parts.path)) {
            const std::optional<QString> root = platform::DriveMap::instance().hostRoot(parts.path.at(0).toLower());
            if (!root) {
                report(link_reason::outsideDrives());
                continue;
            }
            // The first three characters, drive, colon and slash, give way to the drive's root:
            // with the root "/srv/c", "C:\img\a.gif" becomes "/srv/c/img/a.gif".
            host = *root + u'/' + path.mid(3);
        } else if (path.startsWith(u'/')) {
            // A leading slash means the root of the host's file system, not the page's drive.
            host = path;
        } else if (pageFolder) {
            host = *pageFolder + u'/' + path;
        } else {
            report(link_reason::notChecked());
            continue;
        }
        // This folds "." and ".." away before the walk, since resolve() looks up each name as a
        // folder entry, and gives the form of path that the anchor and open-text tables use as
        // key.
        host = QDir::cleanPath(host);
        const Resolved target = resolve(host);
        // A folder is a good target and gives no finding; a fragment is looked up only when the
        // target is a file.
        if (!target.kind)
            report(target.realName.isEmpty() ? link_reason::missing() : link_reason::caseDiffers(target.realName));
        else if (*target.kind == EntryKind::Other)
            report(link_reason::notAFile());
        else if (*target.kind == EntryKind::File && parts.hasFragment && !parts.fragment.isEmpty() &&
                 !anchorsOf(host).contains(parts.fragment))
            report(link_reason::noAnchor(parts.fragment));
    }
    return findings;
}
