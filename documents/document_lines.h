#pragma once

#include <QString>
#include <QStringView>
#include <QTextBlock>

class QTextCursor;
class QTextDocument;
class QTextDocumentPrivate;

// Puts the cursor's anchor and position where given. QTextCursor measures the
// x of every place it is put, for a later move up or down, and in a long line
// that walks every glyph before the place. Here, as Qt does for a cursor put
// during an edit, that x is left to be measured when a move up or down first
// needs it.
void PlaceCursor(QTextCursor &cursor, int anchor, int position);

// A document's lines read one after another without copying them: each
// line is a view of the document's own storage, or of one copy of it where
// edits have left the line in pieces stored apart. A search or a scan of a
// page of many megabytes so reads no copy of the page, and no string per
// line. A line's view holds until the next line is read; nothing may edit
// the document while it is read.
class DocumentLines {
public:
    // From the line that holds `position` (clamped to the document).
    DocumentLines(const QTextDocument *document, int position);
    // From `block` on.
    explicit DocumentLines(const QTextBlock &block);

    bool atEnd() const { return m_block.fragmentIndex() == 0; }
    const QTextBlock &block() const { return m_block; }
    // Where the line starts in the document.
    int position() const { return m_position; }
    // The line's characters, without its break.
    QStringView line() const { return m_line; }
    void next();

private:
    void start(const QTextDocument *document, const QTextBlock &block);
    void findPiece(int position);
    void read();

    const QTextDocumentPrivate *m_document = nullptr;
    // The document's storage: the pieces of its text lie in it in any order.
    QString m_buffer;
    QTextBlock m_block;
    int m_position = 0;
    // The piece that holds m_position: its node, where it starts in the
    // document and how long it is.
    quint32 m_piece = 0;
    int m_pieceStart = 0;
    int m_pieceLength = 0;
    QStringView m_line;
    // A line of pieces stored apart, put together.
    QString m_joined;
};
