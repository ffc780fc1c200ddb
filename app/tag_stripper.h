#pragma once

#include "documents/text_box.h"

#include <QList>
#include <QString>

// Every tag, from a "<" to the first ">" after it, becomes one blank. A "<"
// with no ">" anywhere after it is not a tag.
namespace tags {

// Whether the text holds a "<" followed somewhere by a ">".
bool ContainsTag(QStringView text);

// The tags that start in [start, end) of the text (a tag may run past the end
// of that range), each as a piece to replace by one blank; the end of the
// range once they are replaced, and where the scan leaves the caret.
struct Strip {
    QList<TextBox::Piece> pieces;
    int end = 0;
    int caret = 0;
};
Strip FindTags(const QString &text, int start, int end);

} // namespace tags

// Tools > Tag Stripper: strips the selection or the whole current document.
void StripTags();
