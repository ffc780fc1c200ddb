// The text box: a page loaded gives its bytes back; after any edits (the
// program's insertions, replacements over many places, typed keys, undo and
// redo) the size it counts is the size a save writes and stays within the
// limit; undoing every edit gives the page's bytes back.
//
// Input: one byte with the number of edits, four bytes per edit, then the
// page.

#include "documents/text_box.h"
#include "fuzz/fuzz_support.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QTextDocument>

#include <algorithm>

namespace {

// Texts the edits put in: line breaks of every kind, characters of one to
// four bytes, the widget's own separators.
const QString kTexts[] = {
    QString(),
    QStringLiteral("x"),
    QStringLiteral("\r\n"),
    QStringLiteral("\n"),
    QStringLiteral("\r"),
    QStringLiteral("<P>\r\n</P>"),
    QString::fromUtf8("caf\xc3\xa9"),
    QString::fromUtf8("\xe2\x82\xac\xe2\x80\x94"),
    QString::fromUtf8("\xf0\x9f\x98\x80"),
    QString(QChar(0x2029)),
    QString(QChar(0x2028)),
    QString(QChar(0xFDD0)),
    QStringLiteral("a\rb\nc\r\nd"),
    QString(300, QLatin1Char('y')),
    QStringLiteral("\t"),
    QString(QChar(0)),
};
constexpr int kTextCount = int(sizeof kTexts / sizeof kTexts[0]);

void key(TextBox &box, int k, const QString &text = QString())
{
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QCoreApplication::sendEvent(&box, &press);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    fuzz::startApplication();
    if (size < 1)
        return 0;
    const int edits = data[0] % 12;
    const size_t header = 1 + size_t(edits) * 4;
    if (size < header)
        return 0;
    const QByteArray page = fuzz::bytes(data + header, size - header);
    static TextBox *box = new TextBox;
    box->loadBytes(page);
    fuzz::require(box->bytesForSave() == page, "a page loaded gives its bytes back");
    fuzz::require(box->savedLength() == page.size(), "the saved length of a page loaded");
    const qsizetype limit = std::max<qsizetype>(TextBox::MaxLength, page.size());
    // Replacing pieces leaves the limit to its caller (Replace All checks it).
    bool unbounded = false;

    for (int i = 0; i < edits; ++i) {
        const uint8_t *e = data + 1 + i * 4;
        const int length = box->length();
        box->setSelStart(length ? e[1] * 257 % (length + 1) : 0);
        box->setSelLength(e[2] % 8 == 0 ? 0 : e[2] % 40);
        const QString &text = kTexts[e[3] % kTextCount];
        switch (e[0] % 9) {
        case 0:
            box->setSelText(text);
            break;
        case 1:
            box->replacePieces({{box->selStart(), box->selLength(), text}});
            unbounded = true;
            break;
        case 2:
            key(*box, Qt::Key_Backspace);
            break;
        case 3:
            key(*box, Qt::Key_Delete);
            break;
        case 4:
            key(*box, Qt::Key_Return, QStringLiteral("\r"));
            break;
        case 5:
            if (!text.isEmpty() && text.at(0).unicode() >= 0x20)
                key(*box, Qt::Key_unknown, text.left(1));
            break;
        case 6:
            box->undo();
            break;
        case 7:
            box->redo();
            break;
        default:
            box->undoOrRedo();
            break;
        }
        const QByteArray saved = box->bytesForSave();
        fuzz::require(box->savedLength() == saved.size(), "the saved length is the length a save writes",
                      QStringLiteral("edit %1: %2 against %3").arg(i).arg(box->savedLength()).arg(saved.size()));
        fuzz::require(unbounded || saved.size() <= limit, "edits stay within the limit");
    }
    while (box->document()->isUndoAvailable())
        box->undo();
    const QByteArray undone = box->bytesForSave();
    fuzz::require(undone == page, "undoing every edit gives the page's bytes back",
                  QString::fromLatin1(page.toPercentEncoding() + "\nbecame\n" + undone.toPercentEncoding()));
    return 0;
}
