#include "documents/document_storage.h"

#include <QTextDocument>

#include <algorithm>
#include <cstdlib>
#include <vector>

// The storage is Qt's own, shown only by its private headers.
#include <QtGui/private/qtextdocument_p.h>

namespace {

// Qt keeps the string, the history and the tables private. The arguments of
// an explicit instantiation may name private members, and the friend it
// defines hands the member's pointer out.
template <typename Tag, typename Tag::Type Member> struct Expose {
    friend typename Tag::Type member(Tag) { return Member; }
};

struct Characters {
    using Type = QString QTextDocumentPrivate::*;
    friend Type member(Characters);
};
struct Unreachable {
    using Type = uint QTextDocumentPrivate::*;
    friend Type member(Unreachable);
};
struct History {
    using Type = QList<QTextUndoCommand> QTextDocumentPrivate::*;
    friend Type member(History);
};
struct PieceTable {
    using Type = QFragmentMapData<QTextFragmentData> QFragmentMap<QTextFragmentData>::*;
    friend Type member(PieceTable);
};
struct LineTable {
    using Type = QFragmentMapData<QTextBlockData> QFragmentMap<QTextBlockData>::*;
    friend Type member(LineTable);
};

template struct Expose<Characters, &QTextDocumentPrivate::text>;
template struct Expose<Unreachable, &QTextDocumentPrivate::unreachableCharacterCount>;
template struct Expose<History, &QTextDocumentPrivate::undoStack>;
template struct Expose<PieceTable, &QFragmentMap<QTextFragmentData>::data>;
template struct Expose<LineTable, &QFragmentMap<QTextBlockData>::data>;

// Below this much to give back, the storage is left as it is.
constexpr std::size_t kWorthBytes = 32 * 1024;

// Room for edits past what a page needs: a thirty-second of it, and at least
// `least`.
template <typename T> T margin(T count, T least)
{
    return std::max<T>(least, count / 32);
}

// The room the string keeps for `length` characters.
qsizetype characterRoom(qsizetype length)
{
    return length + margin<qsizetype>(length, 4096);
}

// Lays the characters out in the page's order in a string of their size and
// a margin: what edits and undo no longer reach goes.
bool compactCharacters(QTextDocumentPrivate *d)
{
    QString &characters = d->*member(Characters{});
    QTextDocumentPrivate::FragmentMap &pieces = d->fragmentMap();
    const qsizetype length = d->length();
    const qsizetype room = characterRoom(length);
    if (std::size_t(std::max<qsizetype>(0, characters.capacity() - room)) * sizeof(QChar) < kWorthBytes)
        return false;
    QString laidOut;
    laidOut.reserve(room);
    for (auto piece = pieces.begin(); !piece.atEnd(); ++piece) {
        QTextFragmentData *data = pieces.fragment(piece.n);
        const int at = int(laidOut.size());
        laidOut.append(characters.constData() + data->stringPosition, qsizetype(pieces.size(piece.n)));
        data->stringPosition = at;
    }
    characters = std::move(laidOut);
    d->*member(Unreachable{}) = 0;
    return true;
}

// A table's nodes lie in one block of memory, node 0 its header; the unused
// ones are chained from the header's `freelist` through their `right`, and
// a link of 0 means that every node from the next one on is unused. Shrinks
// the block to the highest node in use and a margin, the unused nodes below
// it chained again, lowest first.
template <typename Node> bool shrink(QFragmentMapData<Node> &table)
{
    const quint32 allocated = table.head->allocated;
    std::vector<bool> used(allocated);
    quint32 highest = 0;
    quint32 count = 0;
    for (quint32 n = table.minimum(table.root()); n != 0; n = table.next(n)) {
        used[n] = true;
        highest = std::max(highest, n);
        ++count;
    }
    const quint32 wanted = highest + 2 + margin<quint32>(count, 256);
    if (count == 0 || count != table.head->node_count || wanted >= allocated ||
        std::size_t(allocated - wanted) * sizeof(Node) < kWorthBytes)
        return false;
    quint32 *link = &table.head->freelist;
    for (quint32 n = 1; n <= highest; ++n) {
        if (!used[n]) {
            *link = n;
            link = &table.fragment(n)->right;
        }
    }
    *link = highest + 1;
    table.fragment(highest + 1)->right = 0;
    // The chain is as right for the block as it is, should it not shrink.
    if (void *smaller = std::realloc(table.fragments, std::size_t(wanted) * sizeof(Node))) {
        table.fragments = static_cast<Node *>(smaller);
        table.head->allocated = wanted;
    }
    return true;
}

} // namespace

bool CompactDocumentStorage(QTextDocument *document)
{
    QTextDocumentPrivate *d = QTextDocumentPrivate::get(document);
    if (!(d->*member(History{})).isEmpty())
        return false;
    const bool characters = compactCharacters(d);
    const bool pieces = shrink(d->fragmentMap().*member(PieceTable{}));
    const bool lines = shrink(d->blockMap().*member(LineTable{}));
    return characters || pieces || lines;
}

void ReserveDocumentCharacters(QTextDocument *document, long long characters)
{
    QString &text = QTextDocumentPrivate::get(document)->*member(Characters{});
    const qsizetype wanted = characterRoom(qsizetype(characters));
    if (text.capacity() < wanted)
        text.reserve(wanted);
}

std::size_t DocumentStorageBytes(const QTextDocument *document)
{
    QTextDocumentPrivate *d = QTextDocumentPrivate::get(const_cast<QTextDocument *>(document));
    const auto &pieces = d->fragmentMap().*member(PieceTable{});
    const auto &lines = d->blockMap().*member(LineTable{});
    return std::size_t((d->*member(Characters{})).capacity()) * sizeof(QChar) +
           std::size_t(pieces.head->allocated) * sizeof(QTextFragmentData) +
           std::size_t(lines.head->allocated) * sizeof(QTextBlockData);
}
