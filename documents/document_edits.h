#pragma once

#include <QString>

class QTextCharFormat;
class QTextDocument;
class QTextDocumentPrivate;

// Replacements made straight in a document's text, inside an edit block a
// cursor opened. Each makes the document's own two edits that a cursor's
// insertText() over a selection makes (the selection taken away, the text
// put in, in the same format), so that the text, the undo step and every
// other cursor come out the same; the cursor's own work around them (the
// line's format looked up, the format's index, the caret's place measured)
// is done once, not for each of the hundred thousand places of a Replace
// All.
class DocumentEdits {
public:
    DocumentEdits(QTextDocument *document, const QTextCharFormat &format);

    // `length` characters at `position` become `text`, which holds no line
    // break.
    void replace(int position, int length, const QString &text);

private:
    QTextDocumentPrivate *m_document;
    int m_format;
};
