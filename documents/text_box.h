#pragma once

#include "documents/long_line_painter.h"
#include "platform/text_codec.h"

#include <QByteArray>
#include <QPlainTextEdit>
#include <QTextBlock>
#include <QVector>

// `Text1`: the multi-line text box of a document window.
//
// The program sees the text with every line break as a CR LF pair, and
// offsets (selection start and length) count both characters, whatever the
// widget holds. The box also keeps what it needs to give a file's bytes back
// exactly: the encoding it was read with, the kind of every line break (CR LF,
// LF, CR) and, until the first edit, the original bytes themselves. Every
// line break the editor adds (a key, a paste, the program's insertions, the
// one a save appends) takes the page's kind: that of its first line break
// when it was read, CR LF for a page that had none, so that editing never
// leaves a page of mixed breaks. The page holds at most limit() bytes as it
// will be saved (each line break counted by its own kind, each character in
// the page's encoding, and the line break a save adds to a page that does not
// end with one), the bound for opening a page: typing and insertions stop
// there, so that a page saved always opens again.
class TextBox : public QPlainTextEdit {
    Q_OBJECT

public:
    // The original limit; limit() is the one in force (larger with the
    // limits lifted).
    static constexpr int MaxLength = 64000;
    static int limit();

    // What a line break of the widget stands for in the file: a line break,
    // or a character the widget cannot hold inside a line.
    enum BreakKind : quint8 { CrLf, Lf, Cr, ParagraphSeparator, FrameStart, FrameEnd };

    // One piece of a change made in one step: `length` characters of text()
    // at `start` become `text`.
    struct Piece {
        int start = 0;
        int length = 0;
        QString text;
    };

    explicit TextBox(QWidget *parent = nullptr);

    // The text with CR LF line breaks.
    QString text() const;
    // Replaces the whole text. CR LF, a lone CR and a lone LF each make one
    // line break and are written back as they were given.
    void setText(const QString &text);
    // Length of text().
    int length() const;

    int selStart() const;
    int selLength() const;
    QString selText() const;
    // Puts the caret at the offset, with an empty selection.
    void setSelStart(int offset);
    // Selects from selStart() for `length` characters.
    void setSelLength(int length);
    // setSelStart(start) and then setSelLength(length) as one move of the
    // caret: on a very long line each move costs the line's width measured.
    void setSelection(int start, int length);
    // Replaces the selection (an empty selection: inserts at the caret) and
    // leaves the caret after the new text. Text past the limit is
    // dropped. Returns how many characters were inserted.
    int setSelText(const QString &text);

    // Sizes in bytes of the page as saved (bytesForSave().size()), which the
    // limit counts; offsets stay in characters of text().
    int savedLength() const;
    // Bytes the selection takes in the page.
    int selectionSavedLength() const;
    // Bytes a text of the program takes when it goes into the page: each of
    // its line breaks (CR LF, or a lone CR or LF) becomes one of the page's
    // kind.
    int savedLengthOf(QStringView text) const;
    // The kind of the line breaks the editor adds, and the bytes of one.
    BreakKind newLineBreak() const { return m_newBreak; }
    int lineBreakLength() const { return m_breakBytes[m_newBreak]; }
    QString newLineBreakText() const;
    // Bytes left before the limit.
    int room() const;
    // Whether the text can replace the selection within the limit.
    bool fits(QStringView text) const;
    // Whether the page ends with a line break (CR LF, LF or CR): a save adds
    // one of the page's kind to one that does not (finalLineBreak()).
    bool endsWithLineBreak() const;
    QByteArray finalLineBreak() const;

    // The kinds of `count` line breaks from break `first` on (break i ends
    // line i), and setting them again. An edit made as one block over many
    // lines looks like new lines to the box; the caller puts the kinds of the
    // lines it kept back so that saving still gives their bytes.
    QVector<quint8> lineBreakKinds(int first, int count) const;
    void setLineBreakKinds(int first, const QVector<quint8> &kinds);
    // Replaces the pieces (in text order, not overlapping) as one edit that a
    // single undo takes back, and leaves the caret after the last one. Line
    // breaks outside the pieces keep their kind. The caller keeps the result
    // within the limit. Replace All and the tag stripper change thousands of
    // places at once through this.
    void replacePieces(const QList<Piece> &pieces);
    // The same with the pieces in positions of the widget's own characters,
    // `text` being those characters (widgetText()): a Replace All that
    // searched them makes no other copy of the page.
    void replaceWidgetPieces(QString text, const QList<Piece> &pieces);
    // The widget's own characters: every line break one paragraph separator
    // (U+2029), offsets are the widget's positions (toWidget()).
    QString widgetText() const { return document()->toRawText(); }

    // The offset in text() of the first occurrence of `term` at or after
    // `from`, letter case aside; -1 when there is none. A term without line
    // breaks is looked for in the widget's own characters, without making
    // text().
    int findText(const QString &term, int from) const;

    // Offsets of the program's text and positions of the widget's document.
    int toWidget(int offset) const;
    int toProgram(int position) const;

    // The document's file: bytes in, bytes out. A UTF-16 page (one that
    // starts with its byte-order mark) stays UTF-16: its text, whatever is
    // typed or inserted and the breaks the editor adds are written in its
    // byte order, its room is counted in its own bytes, and the mark is kept
    // out of the text, so that no edit takes it away.
    void loadBytes(const QByteArray &bytes);
    QByteArray bytesForSave() const;
    // The page becomes a file's bytes again (the file read anew) as one edit
    // that undo takes back, in the file's encoding.
    void replaceAllBytes(const QByteArray &bytes);
    platform::TextEncoding encoding() const { return m_encoding; }

    // Undo and redo toggle: undoes the last edit, or redoes it when the last
    // command was an undo.
    void undoOrRedo();
    // One unit of the undo history back or forward: a run of typing, one
    // edit, or everything one command did (CommandUndoStep, undo_step.h).
    // The history holds the newest MaxUndoUnits units.
    void undoUnit();
    void redoUnit();
    static constexpr int MaxUndoUnits = 1000;

    // Keeps `width` pixels at the left of the text (the line numbers).
    void setLeftMargin(int width) { setViewportMargins(width, 0, 0, 0); }

    // The lines in sight, from the first, whose first row's top (in the
    // text area, as cursorRect() gives it) is at most `last`. Found from the
    // lines' heights alone: a caret position would lay out the characters
    // of its line, and the line's layout would keep them (on a page of long
    // lines many times the page's own size).
    struct LineInSight {
        QTextBlock block;
        int top = 0;
    };
    QList<LineInSight> linesInSight(int last) const;
    QTextBlock firstLineInSight() const { return firstVisibleBlock(); }

Q_SIGNALS:
    // The text changed (`Text1_Change`), by typing or by the program.
    void change();
    // A whole new text of `lines` lines is about to replace the text.
    void textComing(int lines);

protected:
    bool event(QEvent *event) override;
    void changeEvent(QEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    bool replaceOwnBreaksByKey(QKeyEvent *event, const QString &typed);
    void insertFromMimeData(const QMimeData *source) override;
    QMimeData *createMimeDataFromSelection() const override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    // Files from a file manager open (a picture goes to the image dialog)
    // instead of their names going into the text.
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dropEvent(QDropEvent *event) override;

private:
    friend class CommandUndoStep;
    class UnitMark;

    class BreakKindsUndo;
    struct Span;

    // Replaces the spans (replacePieces) in `text`, the widget's characters.
    void replaceSpans(QString text, const QVector<Span> &spans);

    void assign(const QString &programText, bool keepOriginal, const QByteArray &original);
    void setEncoding(platform::TextEncoding encoding);
    int lineBytes(QStringView line) const;
    void useUnshapedFont();
    // A scroll bar's range changed: the bars are placed again only where
    // the style shows them just while there is something to scroll.
    void followScrollRange();
    // Paints the area when a line in it is too long for the widget's own
    // paint to draw at typing speed (LongLinePainter), the other lines as
    // the widget draws them. False when it leaves the area to the widget.
    bool paintLongLines(const QPaintEvent *event);
    // While a burst of keys runs, a typed character goes straight into the
    // text at the caret (typesAhead()); what the widget keeps of its caret
    // besides (its selection's bookkeeping, the caret's blink) catches up
    // before any other key or event and at the burst's end.
    bool typesAhead(const QKeyEvent *event) const;
    void catchUpTypedAhead();
    void onContentsChange(int position, int removed, int added);
    // Whether a file line break ends just before the widget position.
    bool lineBreakEndsAt(int position) const;
    // The bytes a save adds once the selection is replaced by `insert`.
    int finalBreakAfter(QStringView insert) const;
    // The index of the first line break at or after the widget position (the
    // one that ends its line): the lines and their breaks are counted by the
    // widget's blocks, so that no edit has to move every later one.
    qsizetype firstBreakFrom(int position) const;
    // The lines a change touched are counted again (their bytes, and a
    // digest of their text), the others kept. The widget may report a change
    // of format (its own, when a line is split or joined next to it) as the
    // characters removed and put back: lines whose text did not change keep
    // the kinds of their breaks.
    void updateLines(int position, int removed, int added);
    // Replace All's pieces within lines: the lines they change counted
    // before the edit (`text` the widget's characters), and taken when the
    // document reports the edit.
    void followLines(QStringView text, const QVector<Span> &spans);
    void takeFollowedLines();
    void recountLines();
    // The text of a file's bytes, with the encoding they were found in and
    // a UTF-16 page's byte-order mark taken for the page.
    QString takeEncoding(const QByteArray &bytes);
    // The lines of a new text, counted as recountLines() counts them, and the
    // kinds of their breaks; where each line ends in the text.
    QVector<int> countLines(const QString &text);
    // The text goes into the document, the line ends `ends`, as
    // setPlainText() puts it.
    void putLines(const QString &text, const QVector<int> &ends);
    void rebuildBreaks();
    void setKinds(qsizetype first, qsizetype count, const QVector<BreakKind> &kinds);
    void recountKinds();
    // Adds to the edit's undo step the kinds of the breaks it took away and
    // of the ones it brought (from break `first` on), so that undo and redo
    // give the breaks their kinds back: the widget's own undo only knows its
    // characters and would bring every break back as a CR LF. Call inside the
    // edit block, after the edit.
    void keepKindsForUndo(qsizetype first, const QVector<BreakKind> &removed, const QVector<BreakKind> &added);
    void applyUndoneKinds();
    // The undo history in units. Each step the widget's undo stack gains
    // starts a unit, unless a command's unit is open and takes it.
    void onUndoStepAdded();
    // An edit is coming: while a command runs, its unit opens first, with a
    // mark of its own so that the command's first typed key cannot merge
    // into what the user typed before.
    void joinCommand();
    // The command is over: a closing mark keeps the user's next key from
    // merging into the command's last one.
    void endUnit();
    void appendMark();
    void stepUnit(bool back);

    // What each line break stands for in the file (break i ends line i),
    // and how many breaks there are of each kind: the saved size costs no
    // pass over them.
    QVector<BreakKind> m_breakKind;
    qsizetype m_kindCount[FrameEnd + 1] = {};
    // The bytes of each line's text (without its break) in the page's
    // encoding, and their sum: the saved size costs no pass over the text.
    QVector<int> m_lineBytes;
    qint64 m_textBytes = 0;
    // A digest of each line's text, to tell the lines a reported change
    // really replaced.
    QVector<quint32> m_lineDigest;
    // Kinds an undo or redo gives back, put in place by the change it makes.
    qsizetype m_undoneFirst = -1;
    QVector<BreakKind> m_undoneKinds;
    platform::TextEncoding m_encoding = platform::TextEncoding::Utf8;
    QByteArray m_mark; // a UTF-16 page's byte-order mark, before the text
    BreakKind m_newBreak = CrLf;
    // The bytes of a break of each kind in the page's encoding.
    int m_breakBytes[FrameEnd + 1] = {2, 1, 1, 3, 3, 3};
    // Until the first edit: the file's bytes when the text would not give
    // them back as they were (otherwise nothing, the text being enough).
    QByteArray m_original;
    bool m_pristine = false;
    bool m_assigning = false;
    bool m_typedAhead = false;
    bool m_lastWasUndo = false;
    // Units of the undo history, oldest first: how many steps of the
    // widget's stack each takes, and whether any of them changed the text
    // (a unit of marks alone is passed over). The first m_unitsDone are done.
    struct Unit {
        int steps = 0;
        bool edits = false;
    };
    QVector<Unit> m_units;
    qsizetype m_unitsDone = 0;
    bool m_unitsDropped = false; // older units were dropped: nothing below the first is undone
    bool m_unitOpen = false;
    bool m_marking = false;
    LongLinePainter m_longLines;
    // The change an edit of the box's own is expected to be reported as
    // (position -1: none), and the bytes and digests of the lines it changes.
    struct FollowedLines {
        int position = -1;
        int removed = 0;
        int added = 0;
        QVector<qsizetype> lines;
        QVector<int> bytes;
        QVector<quint32> digests;
    };
    FollowedLines m_followed;
};
