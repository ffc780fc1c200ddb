#include "documents/document_lines.h"

#include <QTextCursor>
#include <QTextDocument>

#include <algorithm>

// The pieces of a document's text (where each lies in its storage) are not
// shown by Qt's public classes, whose every way of reading text copies it.
#include <QtGui/private/qtextdocument_p.h>

void PlaceCursor(QTextCursor &cursor, int anchor, int position)
{
    QTextDocumentPrivate *d = cursor.document() ? QTextDocumentPrivate::get(cursor.document()) : nullptr;
    if (!d) {
        cursor.setPosition(anchor);
        cursor.setPosition(position, QTextCursor::KeepAnchor);
        return;
    }
    // While the document says it is inside a change, a cursor put somewhere
    // leaves its x unmeasured; nothing else reads the flag here.
    const bool inChange = d->inContentsChange;
    d->inContentsChange = true;
    cursor.setPosition(anchor);
    cursor.setPosition(position, QTextCursor::KeepAnchor);
    d->inContentsChange = inChange;
}

DocumentLines::DocumentLines(const QTextDocument *document, int position)
{
    start(document, document->findBlock(std::clamp(position, 0, document->characterCount() - 1)));
}

DocumentLines::DocumentLines(const QTextBlock &block)
{
    if (block.isValid())
        start(block.document(), block);
}

void DocumentLines::start(const QTextDocument *document, const QTextBlock &block)
{
    m_document = QTextDocumentPrivate::get(document);
    m_buffer = m_document->buffer();
    m_block = block;
    if (!m_block.isValid())
        return;
    m_position = m_block.position();
    findPiece(m_position);
    read();
}

void DocumentLines::findPiece(int position)
{
    const QTextDocumentPrivate::FragmentIterator piece = m_document->find(position);
    m_piece = piece.atEnd() ? 0 : piece.n;
    m_pieceStart = piece.atEnd() ? 0 : piece.position();
    m_pieceLength = piece.atEnd() ? 0 : piece.size();
}

void DocumentLines::read()
{
    const QTextDocumentPrivate::FragmentMap &pieces = m_document->fragmentMap();
    const int length = int(m_document->blockMap().size(m_block.fragmentIndex())) - 1;
    // Most lines: one piece, then their break in one of its own.
    if (length > 0 && m_piece != 0 && m_pieceStart == m_position && m_pieceLength == length) {
        const quint32 lineBreak = pieces.next(m_piece);
        if (lineBreak != 0 && pieces.size(lineBreak) == 1) {
            m_line = QStringView(m_buffer.constData() + pieces.fragment(m_piece)->stringPosition, length);
            m_piece = pieces.next(lineBreak);
            m_pieceStart = m_position + length + 1;
            m_pieceLength = m_piece != 0 ? int(pieces.size(m_piece)) : 0;
            return;
        }
    }
    const QChar *first = nullptr;
    QChar *joinedChars = nullptr;
    int taken = 0;
    bool joined = false;
    // Pieces are taken up to the line's end, then past its break, so that
    // m_piece holds the next line's start.
    for (int at = m_position, end = m_position + length + 1; at < end;) {
        if (m_piece == 0)
            break;
        const int offset = at - m_pieceStart;
        const int count = std::min(m_pieceLength - offset, end - at);
        const int inLine = std::min(count, m_position + length - at);
        if (inLine > 0) {
            const QChar *chars = m_buffer.constData() + pieces.fragment(m_piece)->stringPosition + offset;
            if (taken == 0) {
                first = chars;
            } else if (joined || first + taken != chars) {
                // Copied into a string of the line's size, which keeps its
                // room from line to line: appending piece by piece checks
                // the string's room at each.
                if (!joined) {
                    m_joined.resize(length);
                    joinedChars = m_joined.data();
                    std::copy_n(first, taken, joinedChars);
                }
                std::copy_n(chars, inLine, joinedChars + taken);
                joined = true;
            }
            taken += inLine;
        }
        at += count;
        if (at == m_pieceStart + m_pieceLength) {
            m_piece = pieces.next(m_piece);
            m_pieceStart = at;
            m_pieceLength = m_piece != 0 ? int(pieces.size(m_piece)) : 0;
        }
    }
    if (taken != length) {
        // Pieces that do not add up to the line (never seen): Qt's own copy,
        // and the next line's piece found again.
        m_joined = m_block.text();
        m_line = m_joined;
        findPiece(m_position + length + 1);
        return;
    }
    m_line = joined ? QStringView(joinedChars, taken) : QStringView(first, taken);
}

void DocumentLines::next()
{
    const int node = m_block.fragmentIndex();
    if (node == 0)
        return;
    // The block map's own steps: QTextBlock's checks them at each call.
    const QTextDocumentPrivate::BlockMap &blocks = m_document->blockMap();
    m_position += int(blocks.size(node));
    m_block = QTextBlock(const_cast<QTextDocumentPrivate *>(m_document), int(blocks.next(node)));
    if (m_block.fragmentIndex() != 0)
        read();
    else
        m_line = QStringView();
}
