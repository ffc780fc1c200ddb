/*
 * Asks what to strip, then replaces the tags there with blanks. StripTags picks the selection or
 * the whole text, and the chosen strip function refuses a text without tags. FindTags only
 * computes the pieces, and replacePieces applies them together. Piece positions count in the old
 * text, so nothing may change it between these two steps, while the caret position counts in the
 * new text.
 */
#include "app/tag_stripper.h"

#include "app/app_commands.h"
#include "core/command_names.h"
#include "core/commands.h"
#include "core/messages.h"
#include "core/wait_form.h"
#include "documents/document_services.h"
#include "documents/document_window.h"
#include "platform/message_box.h"
#include "platform/screen.h"

#include <algorithm>

using platform::Answer;
using platform::Buttons;
using platform::Icon;

namespace tags {

bool ContainsTag(QStringView text)
{
    // Looking at the first "<" is enough: if a later one has a ">" after it, so has the first.
    const qsizetype open = text.indexOf(QLatin1Char('<'));
    return open >= 0 && text.indexOf(QLatin1Char('>'), open + 1) >= 0;
}

Strip FindTags(const QString &text, int start, int end)
{
    Strip s;
    // A "<" after the last ">" of the text closes no tag.
    const qsizetype lastClose = text.lastIndexOf(QLatin1Char('>'));
    int removed = 0;
    int blank = -1;
    qsizetype at = start;
    // Positions count in the original text: the scan stops at the end of the
    // range there, whatever the tags before it gave up.
    while (at < end) {
        const qsizetype open = text.indexOf(QLatin1Char('<'), at);
        if (open < 0 || open >= end || open >= lastClose)
            break;
        // Always finds a ">", because open lies before lastClose. With no ">" in the text
        // lastClose is -1 and the loop has already ended.
        const qsizetype close = text.indexOf(QLatin1Char('>'), open + 1);
        const int length = int(close - open + 1);
        s.pieces.append({int(open), length, QStringLiteral(" ")});
        // Where this tag's blank will stand in the new text. A tag gives up its length less one:
        // in "<B>x</B>" the blanks stand at 0 and 2, 5 characters go, and the end moves from 8 to
        // 3.
        blank = int(open) - removed;
        removed += length - 1;
        at = close + 1;
    }
    s.end = end - removed;
    // A tag running past the range can pull the end in front of its own blank. For "a<B>" with the
    // range 0 to 2, end becomes 0 but the blank stands at 1, so the caret goes to 1.
    s.caret = std::max(s.end, blank);
    return s;
}

} // namespace tags

namespace {

void stripSelection(TextBox *text)
{
    FocusCurrentDocument();
    // Only the selected characters count here: a selection of just "<B" is refused even if the ">"
    // follows it in the text.
    if (!tags::ContainsTag(text->selText())) {
        Refuse(QStringLiteral("The selected text does not contain any tags."));
        return;
    }
    platform::screen::Hourglass busy;
    WaitWindow wait;
    const int start = text->selStart();
    // Gets the whole text with a range, not the selected part, so that the positions fit the text
    // box and a tag begun in the selection is taken to its end.
    const tags::Strip strip = tags::FindTags(text->text(), start, start + text->selLength());
    text->replacePieces(strip.pieces);
    text->setSelStart(strip.caret);
}

void stripFile(TextBox *text, const QString &title)
{
    FocusCurrentDocument();
    const QString all = text->text();
    if (!tags::ContainsTag(all)) {
        Refuse(QStringLiteral("The file ") + title + QStringLiteral(" text does not contain any tags."));
        return;
    }
    // Created after the refusal above, so no wait window stands beside that message; both objects
    // last until the function returns.
    WaitWindow wait;
    platform::screen::Hourglass busy;
    const tags::Strip strip = tags::FindTags(all, 0, int(all.size()));
    text->replacePieces(strip.pieces);
    text->setSelStart(strip.caret);
}

} // namespace

void StripTags()
{
    FocusCurrentDocument();
    DocumentWindow *doc = CurrentDocument();
    TextBox *text = doc ? doc->textBox() : nullptr;
    if (!text)
        return;
    const QString title = doc->windowTitle();
    if (text->selLength() > 0) {
        const Answer answer = platform::messageBox(QStringLiteral("Do you want to strip tags from the selected text."),
                                                   Buttons::YesNoCancel, Icon::Question, MessageTitle);
        if (answer == Answer::Yes) {
            stripSelection(text);
            return;
        }
        // No goes on to the question about the whole file; Cancel ends the command.
        if (answer != Answer::No)
            return;
    }
    const Answer answer = platform::messageBox(QStringLiteral("Do you want to strip tags from the file:\n\n") + title,
                                               Buttons::YesNo, Icon::Question, MessageTitle);
    if (answer == Answer::Yes)
        stripFile(text, title);
}

void registerTagStripper()
{
    RegisterCommands({
        {cmd::StripTags, [] { RunCommand(&StripTags); }},
    });
}
