/*
 * Maps a dialog mode to a link kind, and a link kind to the dialog's look and to the finished
 * anchor element. The kind ties the three functions together: the fields that LinkVariantFor shows
 * for it are those that ComposeLink reads. A new kind therefore needs a case in both switches, and
 * one in LinkKindForMode if a mode is to ask for it.
 */
#include "builders/hyperlinks.h"

#include "builders/attribute_value.h"

LinkKind LinkKindForMode(DialogMode mode)
{
    switch (mode) {
    case DialogMode::ExAnchor:
        return LinkKind::ExternalAnchor;
    case DialogMode::InAnchor:
        return LinkKind::InternalAnchor;
    case DialogMode::HyperName:
        return LinkKind::NamedAnchor;
    case DialogMode::MailTo:
        return LinkKind::MailTo;
    default:
        return LinkKind::External;
    }
}

LinkVariant LinkVariantFor(LinkKind kind)
{
    const QString linkName = QStringLiteral("HyperLink Name");
    const QString linkText = QStringLiteral("HyperLink Text");
    switch (kind) {
    case LinkKind::External:
        // The empty name caption hides the name field, which ComposeLink does not read for this
        // kind.
        return {QStringLiteral("External HyperLink"), true, QString(), linkText, false};
    case LinkKind::ExternalAnchor:
        return {QStringLiteral("External Anchor HyperLink"), true, linkName, linkText, false};
    case LinkKind::InternalAnchor:
        return {QStringLiteral("Internal Anchor HyperLink"), false, linkName, linkText, true};
    case LinkKind::NamedAnchor:
        return {QStringLiteral("Named Anchor Location"), false, QStringLiteral("Anchor Name"),
                QStringLiteral("Anchor Text"), true};
    case LinkKind::MailTo:
        return {QStringLiteral("Mail To Address"), false, QStringLiteral("E-Mail Address"),
                QStringLiteral("E-Mail Text"), true};
    }
    // Reached only by a value outside the enumeration, as each kind returns above.
    return {};
}

// The cases open the tag up to its quoted value, and the last line closes it and adds the text.
// With URL "a.htm", name "top" and text "Up", an external anchor gives <A HREF="a.htm#top">Up</A>.
QString ComposeLink(LinkKind kind, const LinkFields &f)
{
    QString open;
    switch (kind) {
    case LinkKind::External:
        open = QStringLiteral("<A HREF=") + QuotedValue(f.url);
        break;
    case LinkKind::ExternalAnchor:
        open = QStringLiteral("<A HREF=") + QuotedValue(f.url + QLatin1Char('#') + f.name);
        break;
    case LinkKind::InternalAnchor:
        open = QStringLiteral("<A HREF=") + QuotedValue(QLatin1Char('#') + f.name);
        break;
    case LinkKind::NamedAnchor:
        // NAME rather than HREF: this element is the place that the two anchor links jump to.
        open = QStringLiteral("<A NAME=") + QuotedValue(f.name);
        break;
    case LinkKind::MailTo:
        open = QStringLiteral("<A HREF=") + QuotedValue(QStringLiteral("mailto:") + f.name);
        break;
    }
    return open + QLatin1Char('>') + f.text + QStringLiteral("</A>");
}
