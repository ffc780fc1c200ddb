#pragma once

#include <cstddef>

class QTextDocument;

// The text document keeps a page's characters in one string and its pieces
// and lines in two tables, and each of the three doubles as it grows: a page
// just read in holds up to twice the room it needs (a 10 MB page of short
// lines: 51 MB of storage for 32 MB of content).
//
// CompactDocumentStorage() gives that room back, keeping a margin for edits
// (a thirty-second of each) before the next doubling.
// It lays the characters out in the page's order, which also joins lines
// that edits have left in pieces. It is only for a document without undo
// history, such as one just filled with a page, since the history names
// places in the storage: with history it changes nothing. Returns whether it
// gave room back.
bool CompactDocumentStorage(QTextDocument *document);

// Room for a document's characters to come, `characters` of them and the
// margin CompactDocumentStorage() keeps: a page put into an empty document
// after this does not double its string as it goes in, nor need it laid out
// again afterwards.
void ReserveDocumentCharacters(QTextDocument *document, long long characters);

// The bytes the document's storage holds: the string's room and the two
// tables.
std::size_t DocumentStorageBytes(const QTextDocument *document);
