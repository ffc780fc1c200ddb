#pragma once

// Putting markup into the current document. Every builder ends the same way:
// enable the main window, FocusCurrentDocument, insert with the primitives
// below, close. They act on the active text box: the focused document text
// box, or the current document's Text1 when the focus is elsewhere.
//
// A keystroke script is text typed at the caret in which only a few braced
// tokens are special (names are not case-sensitive):
//   {Enter} {Enter n}   line break(s); like typing, the first replaces a selection
//   {%}                 a percent sign
//   {Home} {End}        start / end of the caret's line, selection cancelled
//   {Up n} {Down n}     n lines up / down (n optional), keeping the column
//   {Left n} {Right n}  n characters left / right
//   {PGDN n} {PGUP n}   n pages down / up
//   {{} {}}             a literal brace (see Literal)
// Every other character goes in as it is. Runs of text are inserted with one
// edit each, so typing never rewrites the whole document.

#include <QString>

class TextBox;

// The text box the primitives act on, or null with no document.
TextBox *ActiveTextBox();

// A value the user typed, made safe to put inside a keystroke script: it
// comes out character for character, braces included.
QString Literal(const QString &value);

// Types the script into the active text box (or into `box`).
void TypeKeys(const QString &script);
void TypeKeys(TextBox *box, const QString &script);

// The selection becomes `text` exactly as given; the caret ends after it.
void ReplaceSelection(const QString &text);
void ReplaceSelection(TextBox *box, const QString &text);

// Caret at a 0-based offset of the program's text, nothing selected.
void SetCaret(int offset);
void SetCaret(TextBox *box, int offset);

// open + selection + close with the caret after close; with nothing selected
// open + close with the caret between them. When the two tags no longer fit
// under the length limit nothing changes, so the selection is never lost.
void WrapSelection(const QString &open, const QString &close);
void WrapSelection(TextBox *box, const QString &open, const QString &close);
