#pragma once

#include "platform/host_listing.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringView>

#include <optional>

// Tools > Check Links: the links of a page (HREF, SRC, BACKGROUND, ACTION,
// LOWSRC) resolved the way a browser on this host resolves them, with the
// host's letter case, and the #names they point at. No network is used.

struct PageLink {
    int line = 0;   // 1-based
    int offset = 0; // of the value in the text
    int length = 0;
    QString value;
};

// The link values of `text`, in order. Comments, scripts and style sheets
// are skipped.
QList<PageLink> LinksIn(QStringView text);

// The names a link's "#name" may point at: each <A NAME> and each id.
QSet<QString> AnchorsIn(QStringView text);

struct LinkFinding {
    QString page; // the page's DOS path
    PageLink link;
    QString why;
};

// Checks the links of pages, keeping what it learns of folders and target
// pages for the next page, so a site of hundreds of pages reads each folder
// and each target once.
class LinkChecker {
public:
    // The texts of pages the editor has open, by host path: their anchors are
    // read from the text as it is now, not from the file.
    void setOpenText(const QString &hostPath, const QString &text);

    // The findings of one page: a local file that is not there (in the
    // host's letter case), a #name its page does not have, a link outside
    // every drive, and web and mail links, which are not checked.
    QList<LinkFinding> check(const QString &pageDos, QStringView text);

private:
    using EntryKind = platform::fs::EntryKind;
    struct Resolved {
        std::optional<EntryKind> kind;
        QString realName; // the name as the folder holds it, when only its letter case differs
    };
    Resolved resolve(const QString &hostPath);
    const QHash<QString, EntryKind> &folder(const QString &hostFolder);
    const QSet<QString> &anchorsOf(const QString &hostPath);

    QHash<QString, QHash<QString, EntryKind>> m_folders;
    QHash<QString, QSet<QString>> m_anchors; // by target page
    QHash<QString, QString> m_openTexts;
};

// The words a finding gives for its reason.
namespace link_reason {
QString missing();
QString caseDiffers(const QString &realName);
QString noAnchor(const QString &name);
QString notChecked();
QString outsideDrives();
QString notAFile();
} // namespace link_reason
