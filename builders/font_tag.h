#pragma once

#include <QString>
#include <QStringList>

#include <array>

class TextBox;

// What the font dialog composes.

struct FontFields {
    QString size = QStringLiteral("1");
    QString colour; // as typed, "#FF0000" or anything else
    std::array<QString, 4> faces;
};

// "1" to "7".
QStringList FontTagSizes();

// The face names a FONT tag can use from the screen's font list, in its
// order: a family the screen has from several foundries is listed once, as
// its family name ("Nimbus Sans [UKWN]" is "Nimbus Sans").
QStringList FontFaceNames(const QStringList &screenFonts);

// <FONT SIZE=3 COLOR="#FF0000" FACE="ARIAL,COURIER NEW,SYMBOL,TIMES NEW ROMAN">,
// in upper case: COLOR only when a colour was given, each face chosen once,
// in the order of the choices, FACE only when there is one.
QString FontOpeningTag(const FontFields &fields);
inline const QString FontClosingTag = QStringLiteral("</FONT>");

// Puts the selection of `box` between `open` and "</FONT>". The selected text
// itself is left as it is; the caret ends after "</FONT>", or between the
// tags when nothing was selected. When the two tags no longer fit under the
// length limit nothing changes.
void InsertFontTag(TextBox *box, const QString &open);
