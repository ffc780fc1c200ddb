#include "documents/html_check.h"

#include <QRegularExpression>

#include <tidy/tidy.h>
#include <tidy/tidybuffio.h>

#include <algorithm>
#include <optional>

namespace {

struct Collector {
    QList<HtmlFinding> findings;
    int dropped = 0;   // past what is kept: hostile markup can draw millions
    int lineShift = 0; // lines put in front of the page (an assumed DOCTYPE)
    bool accessibilityPass = false;

    // Enough to sort the first MaxFindings into the page's order.
    static constexpr int Kept = 4 * HtmlCheck::MaxFindings;
};

std::optional<FindingLevel> levelOf(TidyReportLevel level)
{
    switch (level) {
    case TidyWarning:
        return FindingLevel::Warning;
    case TidyAccess:
        return FindingLevel::Access;
    case TidyError:
    case TidyBadDocument:
    case TidyFatal:
        return FindingLevel::Error;
    default:
        return std::nullopt; // information, configuration and summaries
    }
}

Bool TIDY_CALL collect(TidyMessage message)
{
    auto *collector = static_cast<Collector *>(tidyGetAppData(tidyGetMessageDoc(message)));
    std::optional<FindingLevel> level = levelOf(tidyGetMessageLevel(message));
    // Each pass gives what it is run for: the accessibility pass repeats
    // some of the markup's findings.
    if (collector && level && (*level == FindingLevel::Access) != collector->accessibilityPass)
        level.reset();
    if (collector && level && collector->findings.size() >= Collector::Kept) {
        ++collector->dropped;
    } else if (collector && level) {
        HtmlFinding f;
        f.line = std::max(1, tidyGetMessageLine(message) - collector->lineShift);
        f.column = std::max(1, tidyGetMessageColumn(message));
        f.level = *level;
        f.message = QString::fromUtf8(tidyGetMessage(message));
        collector->findings.append(f);
    }
    return no; // nothing goes to tidy's own output
}

enum class Pass { Markup, Accessibility };

void runTidy(const QByteArray &utf8, Collector &collector, Pass pass)
{
    collector.accessibilityPass = pass == Pass::Accessibility;
    TidyDoc doc = tidyCreate();
    tidySetAppData(doc, &collector);
    tidySetMessageCallback(doc, collect);
    TidyBuffer errors;
    tidyBufInit(&errors);
    tidySetErrorBuffer(doc, &errors); // anything tidy would still print lands here
    tidyOptSetValue(doc, TidyInCharEncoding, "utf8");
    tidyOptSetInt(doc, TidyTabSize, 1);
    tidyOptSetInt(doc, TidyAccessibilityCheckLevel, pass == Pass::Accessibility ? 1 : 0);
    tidyOptSetBool(doc, TidyShowWarnings, yes);
    tidyOptSetBool(doc, TidyShowInfo, no);
    tidyOptSetInt(doc, TidyShowErrors, 1000000);
    tidyOptSetBool(doc, TidyQuiet, yes);
    tidyOptSetBool(doc, TidyForceOutput, no);
    // Tags and attributes are checked against the page's own HTML version.
    tidyOptSetBool(doc, TidyStrictTagsAttr, yes);
    tidyParseString(doc, utf8.constData());
    tidyRunDiagnostics(doc);
    tidyBufFree(&errors);
    tidyRelease(doc);
}

bool hasDoctype(const QString &text)
{
    // Only what comes before the first element counts: blanks, comments and
    // an XML declaration may stand in front of the DOCTYPE.
    static const QRegularExpression lead(QStringLiteral(R"(\A(?:\s+|<!--.*?-->|<\?.*?\?>)*<!DOCTYPE\b)"),
                                         QRegularExpression::CaseInsensitiveOption |
                                             QRegularExpression::DotMatchesEverythingOption);
    return lead.match(QStringView(text).left(4096)).hasMatch();
}

} // namespace

QString FindingLevelWord(FindingLevel level)
{
    switch (level) {
    case FindingLevel::Error:
        return QStringLiteral("error");
    case FindingLevel::Warning:
        return QStringLiteral("warning");
    case FindingLevel::Access:
        return QStringLiteral("access");
    }
    return {};
}

QString MoreFindingsText(int notShown)
{
    return QStringLiteral("and %1 more").arg(notShown);
}

HtmlCheck CheckHtml(const QString &text)
{
    HtmlCheck result;
    Collector collector;
    QString checked = text;
    // tidy reads NUL as the end of its input; a stray one must not hide the
    // rest of the page from the check.
    checked.replace(QChar(u'\0'), QChar(u' '));
    if (!hasDoctype(text)) {
        result.doctypeAssumed = true;
        checked.prepend(QLatin1String(AssumedDoctype) + QLatin1Char('\n'));
        collector.lineShift = 1;
    }

    const QByteArray utf8 = checked.toUtf8();
    // tidy leaves some of its checks out while it runs the accessibility
    // checks (what HTML5 made obsolete, for one): the markup is checked
    // first, then its accessibility on its own.
    runTidy(utf8, collector, Pass::Markup);
    runTidy(utf8, collector, Pass::Accessibility);

    // tidy reports the doctype findings after the body's; the results read
    // in the order of the page.
    std::stable_sort(collector.findings.begin(), collector.findings.end(),
                     [](const HtmlFinding &a, const HtmlFinding &b) {
                         return a.line != b.line ? a.line < b.line : a.column < b.column;
                     });
    result.notShown = collector.dropped;
    if (collector.findings.size() > HtmlCheck::MaxFindings) {
        result.notShown += int(collector.findings.size()) - HtmlCheck::MaxFindings;
        collector.findings.resize(HtmlCheck::MaxFindings);
    }
    result.findings = std::move(collector.findings);
    return result;
}

int ColumnToIndex(QStringView line, int column)
{
    int index = 0;
    for (int c = 1; c < column && index < line.size(); ++c)
        index += (line.at(index).isHighSurrogate() && index + 1 < line.size() && line.at(index + 1).isLowSurrogate())
                     ? 2
                     : 1;
    return std::min<int>(index, int(line.size()));
}

TextRange TagAround(QStringView text, int index)
{
    // A tag longer than this is no tag a finding points at: the search stays
    // short on a page of one long line.
    constexpr int Reach = 8192;
    index = std::clamp(index, 0, int(text.size()));
    int start = -1;
    if (index < text.size() && text.at(index) == u'<') {
        start = index;
    } else {
        for (int i = index - 1; i >= 0 && i >= index - Reach; --i) {
            const QChar c = text.at(i);
            if (c == u'\n' || c == u'\r' || c == u'>')
                break;
            if (c == u'<') {
                start = i;
                break;
            }
        }
    }
    if (start < 0)
        return {index, index};
    for (int i = start + 1; i < text.size() && i <= start + Reach; ++i) {
        if (text.at(i) == u'>')
            return {start, i + 1};
        if (text.at(i) == u'<')
            break;
    }
    return {index, index};
}
