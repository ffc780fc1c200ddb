#include "builders/head_tag.h"

#include "builders/attribute_value.h"

namespace {

const QString kBreak = QStringLiteral("\r\n");

QString withoutTrailingSpaces(const QString &s)
{
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1) == QLatin1Char(' '))
        --end;
    return s.left(end);
}

} // namespace

QString HeadElements(const HeadFields &fields)
{
    QString out;
    const QString title = withoutTrailingSpaces(fields.title);
    const QString prompt = withoutTrailingSpaces(fields.prompt);
    if (!title.isEmpty())
        out += kBreak + QStringLiteral("<TITLE>") + title + QStringLiteral("</TITLE>");
    if (fields.searchIndex) {
        out += kBreak + QStringLiteral("<ISINDEX");
        if (!prompt.isEmpty())
            out += QStringLiteral(" PROMPT=") + QuotedValue(prompt);
        out += QLatin1Char('>');
    }
    if (!fields.url.isEmpty())
        out += kBreak + QStringLiteral("<BASE HREF=") + QuotedValue(fields.url) + QLatin1Char('>');
    return out;
}

int FindHeadTag(const QString &text)
{
    // The tag itself, not the first "HEAD" of the page: a comment or a
    // heading may carry the word before the tag.
    const qsizetype tag = text.indexOf(QLatin1String("<HEAD>"));
    return tag < 0 ? -1 : int(tag) + 6;
}
