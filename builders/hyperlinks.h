#pragma once

#include "core/dialog_mode.h"

#include <QString>

// What the hyperlink builder composes: five kinds of anchor element, chosen
// by the dialog mode its opener sets.

enum class LinkKind {
    External,       // "WWW": a link to another page
    ExternalAnchor, // "ExAnchor": a named anchor in another page
    InternalAnchor, // "InAnchor": a named anchor in the same page
    NamedAnchor,    // "HyperName": an anchor location
    MailTo,         // "MailTo": a mail link
};

// The kind a dialog mode asks for; any other mode gives the external link.
LinkKind LinkKindForMode(DialogMode mode);

// How the dialog looks for a kind.
struct LinkVariant {
    QString title;
    bool urlShown;       // the URL box
    QString nameCaption; // the name field's frame; empty when the field is hidden
    QString textCaption; // the text field's frame
    bool compact;        // no URL row: name at the top, the buttons in a column
};
LinkVariant LinkVariantFor(LinkKind kind);

struct LinkFields {
    QString url;
    QString name; // the anchor name or, for a mail link, the address
    QString text; // the link text
};

// The element, every field exactly as typed (nothing trimmed or escaped:
// the user writes HTML).
QString ComposeLink(LinkKind kind, const LinkFields &fields);
