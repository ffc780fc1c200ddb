#include "documents/document_edits.h"

#include <QTextDocument>

// The document's edits below its cursors are shown only by Qt's private
// headers.
#include <QtGui/private/qtextdocument_p.h>
#include <QtGui/private/qtextformat_p.h>

DocumentEdits::DocumentEdits(QTextDocument *document, const QTextCharFormat &format)
    : m_document(QTextDocumentPrivate::get(document))
{
    // As insertText() takes the format: no object of the document's.
    QTextCharFormat own = format;
    own.clearProperty(QTextFormat::ObjectIndex);
    m_format = m_document->formatCollection()->indexForFormat(own);
}

void DocumentEdits::replace(int position, int length, const QString &text)
{
    Q_ASSERT(m_document->isInEditBlock());
    // Taken away as a cursor takes away a selection made forwards.
    if (length > 0)
        m_document->remove(position, length, QTextUndoCommand::MoveCursor);
    if (!text.isEmpty())
        m_document->insert(position, text, m_format);
}
