/*
 * Composes an HTML table from the builder's fields as plain strings, with no window involved.
 * ComposeTableLines does the work; TableScript turns its lines into keystrokes for the document
 * and TablePreviewPage puts them in a page, so the preview and the inserted table have the same
 * markup.
 */
#include "builders/custom_table.h"

#include "builders/insertion.h"

namespace {

// " NAME=value" for a value that is set; alignments in lower case.
QString attribute(const char *name, const QString &value, const char *suffix = "")
{
    // A blank value drops the suffix too: WIDTH with "50" and "%" gives " WIDTH=50%", while an
    // empty width gives nothing, not a lone "%".
    if (value.isEmpty())
        return QString();
    return QLatin1Char(' ') + QLatin1String(name) + QLatin1Char('=') + value + QLatin1String(suffix);
}

QString alignment(const char *name, const QString &entry)
{
    // "Center" under ALIGN becomes " ALIGN=center"; the empty first entry of the lists writes no
    // attribute.
    return attribute(name, entry.toLower());
}

} // namespace

QStringList HorizontalAlignments()
{
    return {QString(), QStringLiteral("Left"), QStringLiteral("Center"), QStringLiteral("Right")};
}

QStringList VerticalAlignments()
{
    return {QString(), QStringLiteral("Top"), QStringLiteral("Middle"), QStringLiteral("Bottom"),
            QStringLiteral("Baseline")};
}

QStringList ComposeTableLines(const TableFields &f)
{
    QStringList lines;
    // Each attribute brings its own leading blank, so a table with nothing set is exactly
    // "<TABLE>", and width 50 with border 1 gives "<TABLE WIDTH=50% BORDER=1>".
    lines.append(QStringLiteral("<TABLE") + attribute("WIDTH", f.width, "%") + attribute("BORDER", f.border) +
                 attribute("CELLPADDING", f.padding) + attribute("CELLSPACING", f.spacing) + QLatin1Char('>'));
    if (!f.caption.isEmpty())
        lines.append(QStringLiteral("<CAPTION>") + f.caption + QStringLiteral("</CAPTION>"));
    for (const TableRow &r : f.rows) {
        // Alignments or spans alone do not make a row. With all ten rows empty only the TABLE tags
        // and any caption remain.
        if (r.heading.isEmpty() && r.cells.isEmpty())
            continue;
        lines.append(QStringLiteral("<TR") + alignment("ALIGN", r.align) + alignment("VALIGN", r.valign) +
                     QLatin1Char('>'));
        if (!r.heading.isEmpty()) {
            lines.append(QStringLiteral("<TH") + attribute("WIDTH", r.headWidth, "%") +
                         alignment("ALIGN", r.headAlign) + alignment("VALIGN", r.headValign) +
                         attribute("COLSPAN", r.headColSpan) + attribute("ROWSPAN", r.headRowSpan) + QLatin1Char('>') +
                         r.heading + QStringLiteral("</TH>"));
        }
        // Built once per row because the data settings belong to the row and are the same for its
        // cells. A row with only a heading never uses it.
        const QString open = QStringLiteral("<TD") + alignment("ALIGN", r.dataAlign) +
                             alignment("VALIGN", r.dataValign) + attribute("COLSPAN", r.dataColSpan) +
                             attribute("ROWSPAN", r.dataRowSpan) + QLatin1Char('>');
        for (const QString &cell : r.cells)
            lines.append(open + cell + QStringLiteral("</TD>"));
        lines.append(QStringLiteral("</TR>"));
    }
    lines.append(QStringLiteral("</TABLE>"));
    return lines;
}

QString TableScript(const TableFields &fields)
{
    // The lines go in as they are: user texts keep their braces, and a
    // percent sign is a plain character to TypeKeys.
    QString script = QStringLiteral("{End}{Enter}");
    // Only the line goes through Literal; {Enter} stays outside so that it is typed as a key and
    // not as text.
    for (const QString &line : ComposeTableLines(fields))
        script += Literal(line) + QStringLiteral("{Enter}");
    return script;
}

QString TablePreviewPage(const TableFields &fields)
{
    const QString crlf = QStringLiteral("\r\n");
    QString page = QStringLiteral("<HTML>") + crlf + QStringLiteral("<BODY>") + crlf + crlf;
    for (const QString &line : ComposeTableLines(fields))
        page += line + crlf;
    page += QStringLiteral("</BODY>") + crlf + QStringLiteral("</HTML>");
    return page;
}
