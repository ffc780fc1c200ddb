/*
 * Builds the entries of the tag lists and takes a chosen entry apart for insertion. Entries are
 * plain strings in which dots mark the place between an opening and a closing tag; splitPair
 * depends on that, so a new entry that is no pair must not contain a dot. One category number
 * selects both the name and the entries, which have to be kept in step. The custom category comes
 * from a file, the others from fixed text.
 */
#include "app/tag_lists.h"

#include "documents/document_services.h"
#include "platform/file_system.h"

namespace tags {

namespace {

QStringList pairs(std::initializer_list<const char *> names)
{
    QStringList out;
    // arg replaces both %1 markers with the same name, so "H1" gives "<H1>...</H1>".
    for (const char *n : names)
        out.append(QStringLiteral("<%1>...</%1>").arg(QLatin1String(n)));
    return out;
}

QStringList formEntries()
{
    // The opening and closing FORM tags are separate entries without dots, so each is inserted
    // alone; TEXTAREA and SELECT are pairs.
    return {QStringLiteral("<FORM METHOD=\"POST\" ACTION=\"\">"),
            QStringLiteral("<FORM METHOD=\"GET\" ACTION=\"\">"),
            QStringLiteral("</FORM>"),
            QStringLiteral("<INPUT TYPE=\"checkbox\" NAME=\"\">"),
            QStringLiteral("<INPUT TYPE=\"radio\" NAME=\"\" VALUE=\"\">"),
            QStringLiteral("<INPUT TYPE=\"text\" NAME=\"\" SIZE=\"25\" MAXLENGTH=\"25\">"),
            QStringLiteral("<TEXTAREA NAME=\"\" ROWS=\"25\" COLS=\"25\">...</TEXTAREA>"),
            QStringLiteral("<SELECT NAME=\"\">...</SELECT>"),
            QStringLiteral("<OPTION>"),
            QStringLiteral("<INPUT TYPE=\"submit\">"),
            QStringLiteral("<INPUT TYPE=\"reset\">")};
}

QStringList frameEntries()
{
    const char *const splits[] = {"10%,80%,10%", "20%,60%,20%", "30%,40%,30%", "40%,50%,10%", "50%,40%,10%"};
    QStringList out;
    // Gives the five ROWS entries first, then the five COLS entries; with the two added below the
    // list has 12.
    for (const char *axis : {"ROWS", "COLS"}) {
        for (const char *v : splits)
            out.append(QStringLiteral("<FRAMESET %1=\"%2\">...</FRAMESET>").arg(QLatin1String(axis), QLatin1String(v)));
    }
    out.append(QStringLiteral("<NOFRAMES>...</NOFRAMES>"));
    out.append(QStringLiteral("<FRAME SRC=\"\">"));
    return out;
}

} // namespace

QString categoryName(int category)
{
    // The array has CategoryCount places: a name too many does not compile, but a name too few
    // leaves a null pointer at the end.
    static const char *const names[CategoryCount] = {"Headings", "Block", "Logical", "Physical", "Font Size",
                                                     "Table",    "Form",  "Frame",   "Custom"};
    // A number outside 0 to 8 gives a null string instead of reading beyond the array.
    return category >= 0 && category < CategoryCount ? QLatin1String(names[category]) : QString();
}

QStringList categoryEntries(int category)
{
    switch (category) {
    case 0:
        return pairs({"H1", "H2", "H3", "H4", "H5", "H6"});
    case 1:
        return pairs({"ADDRESS", "NOTE", "BLOCKQUOTE", "BYLINE", "CENTER", "LIT", "PRE", "P"});
    case 2:
        return pairs({"ABBREV", "ACRONYM", "ARG", "CITE", "DFN", "CODE", "Q", "PERSON", "SAMP", "VAR"});
    case 3:
        return pairs({"BIG", "BLINK", "B", "EM", "I", "KBD", "SMALL", "STRIKE", "STRONG", "SUB", "SUP", "TT", "U"});
    // pairs cannot build these, as it would repeat the SIZE attribute in the closing tag.
    case 4: {
        QStringList out;
        for (int size = 1; size <= 7; ++size)
            out.append(QStringLiteral("<FONT SIZE=%1>...</FONT>").arg(size));
        return out;
    }
    case 5:
        return pairs({"TABLE", "CAPTION", "TR", "TH", "TD"});
    case 6:
        return formEntries();
    case 7:
        return frameEntries();
    case CustomCategory: {
        // Read again on each call, so an edited custom.fle shows the next time the category is
        // filled.
        const QString file = ProgramFile(QStringLiteral("custom.fle"));
        return FileExists(file) ? platform::fs::readLines(file) : QStringList();
    }
    default:
        return {};
    }
}

QStringList specialCharacters()
{
    // These four have a meaning of their own in HTML. With the 95 characters from 161 to 255 the
    // list has 99 entries.
    QStringList out = {QStringLiteral("<"), QStringLiteral(">"), QStringLiteral("\""), QStringLiteral("&")};
    // Codes 161 to 255 are the same characters in the Windows code page and Latin-1.
    for (int code = 161; code <= 255; ++code)
        out.append(QString(QChar(code)));
    return out;
}

QString characterReference(QChar c)
{
    // The number is the UTF-16 code, which for the listed characters equals the Latin-1 code: 233
    // gives "&#233;".
    return QStringLiteral("&#%1;").arg(c.unicode());
}

QStringList singleTags()
{
    return {QStringLiteral("<P>"),  QStringLiteral("<BR>"), QStringLiteral("<WBR>"), QStringLiteral("<HR>"),
            QStringLiteral("<LI>"), QStringLiteral("<DT>"), QStringLiteral("<DD>")};
}

bool splitPair(const QString &entry, QString &open, QString &close)
{
    // In "<H1>...</H1>" the dots stand at 4, 5 and 6: open takes the first 4 characters, close
    // starts at 7. Without a dot, open and close keep the values the caller gave them.
    const qsizetype first = entry.indexOf(QLatin1Char('.'));
    if (first < 0)
        return false;
    open = entry.left(first);
    close = entry.mid(entry.lastIndexOf(QLatin1Char('.')) + 1);
    return true;
}

} // namespace tags
