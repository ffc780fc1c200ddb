#pragma once

#include <QString>

// What the head tag dialog composes and where it goes.

struct HeadFields {
    QString title;
    bool searchIndex = false; // "Include Search Index"
    QString prompt;
    QString url;
};

// The elements that follow the HEAD tag, each on a line of its own:
// "\r\n<TITLE>My Page</TITLE>\r\n<ISINDEX PROMPT=\"Search\">\r\n<BASE HREF=\"index.htm\">".
// Title and prompt lose their trailing spaces; an empty title or URL, and an
// unchecked search index, write nothing. Empty fields give "".
QString HeadElements(const HeadFields &fields);

// The caret offset just after the first "<HEAD>" of the page, or -1 when it
// has none. Matched in upper case only: a page whose tag reads <head> has none.
int FindHeadTag(const QString &text);

inline const QString NoHeadTagMessage = QStringLiteral("This document does not have a head tag.\n\n"
                                                       "The document must have a head tag to use this function.");
