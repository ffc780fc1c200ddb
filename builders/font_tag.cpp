/*
 * Turns a set of font choices into a FONT tag pair and puts that pair around a text box's
 * selection. Two helpers prepare the lists of sizes and face names. The opening tag is composed as
 * a plain string, which the insertion step takes as its argument and completes with the closing
 * tag.
 */
#include "builders/font_tag.h"

#include "builders/attribute_value.h"
#include "builders/insertion.h"
#include "documents/text_box.h"

#include <QApplication>
#include <QSet>

QStringList FontTagSizes()
{
    QStringList sizes;
    for (int i = 1; i <= 7; ++i)
        sizes.append(QString::number(i));
    return sizes;
}

QStringList FontFaceNames(const QStringList &screenFonts)
{
    QStringList names;
    QSet<QString> seen;
    names.reserve(screenFonts.size());
    for (const QString &font : screenFonts) {
        QString name = font;
        // "Nimbus Sans [UKWN]" has its last " [" at 11, so 11 characters stay. A name that starts
        // with the bracket part (index 0) is kept whole rather than cut to nothing.
        const qsizetype foundry = name.lastIndexOf(QLatin1String(" ["));
        if (foundry > 0 && name.endsWith(QLatin1Char(']')))
            name.truncate(foundry);
        if (name.isEmpty() || seen.contains(name))
            continue;
        seen.insert(name);
        names.append(name);
    }
    return names;
}

QString FontOpeningTag(const FontFields &fields)
{
    // Each value is put in upper case before it is quoted, so that the
    // &quot; of a quote in it stays an entity.
    QString tag = QStringLiteral("<FONT SIZE=") + fields.size.toUpper();
    if (!fields.colour.isEmpty())
        tag += QStringLiteral(" COLOR=") + QuotedValue(fields.colour.toUpper());
    QStringList faces;
    for (const QString &face : fields.faces) {
        const QString name = face.toUpper();
        if (!name.isEmpty() && !faces.contains(name))
            faces.append(name);
    }
    if (!faces.isEmpty())
        tag += QStringLiteral(" FACE=") + QuotedValue(faces.join(QLatin1Char(',')));
    return tag + QLatin1Char('>');
}

void InsertFontTag(TextBox *box, const QString &open)
{
    if (!box)
        return;
    // Counted as the page is saved, so the closing tag is never cut short.
    if (box->room() < box->savedLengthOf(QString(open + FontClosingTag))) {
        QApplication::beep();
        return;
    }
    const int start = box->selStart();
    const int selected = box->selLength();
    // With the selection collapsed first, the opening tag goes in before the selected text instead
    // of replacing it.
    SetCaret(box, start);
    ReplaceSelection(box, open);
    // The opening tag has pushed the text along: start 10, a tag of 15 characters and 5 selected
    // put the closing tag at 30.
    SetCaret(box, start + int(open.size()) + selected);
    ReplaceSelection(box, FontClosingTag);
    // "</FONT>" is 7 characters, so 7 steps left end between the tags.
    if (selected == 0)
        TypeKeys(box, QStringLiteral("{Left 7}"));
}
