#pragma once

#include <QList>
#include <QString>

// Tools > Check HTML: the page's markup run through libtidy in report-only
// mode. The page itself is never changed.

enum class FindingLevel { Error, Warning, Access };

// The word a finding's level shows in the results ("error", "warning",
// "access").
QString FindingLevelWord(FindingLevel level);

struct HtmlFinding {
    int line = 0;   // 1-based line of the checked text
    int column = 0; // 1-based column, counting characters (a tab is one)
    FindingLevel level = FindingLevel::Warning;
    QString message;

    friend bool operator==(const HtmlFinding &, const HtmlFinding &) = default;
};

struct HtmlCheck {
    QList<HtmlFinding> findings; // in the order of the page, at most MaxFindings
    int notShown = 0;            // findings past MaxFindings ("and N more")
    bool doctypeAssumed = false; // the page has no DOCTYPE: checked as HTML 4.01 Transitional

    static constexpr int MaxFindings = 1000;
};

// The DOCTYPE a page without one is checked against.
inline constexpr char AssumedDoctype[] = "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.01 Transitional//EN\">";

// Runs libtidy over `text` (lines broken by "\n", "\r\n" or "\r"). The level
// of checking follows the page's own DOCTYPE, so an HTML 3.2 or 4.01 page is
// not held to HTML5's rules; a page without one is checked as HTML 4.01
// Transitional. tidy's reports are collected here and never reach the
// terminal.
HtmlCheck CheckHtml(const QString &text);

// "and N more", the last row when findings were left out.
QString MoreFindingsText(int notShown);

// The place of a finding in one line of text: `column` counts characters,
// so a character outside the Basic Multilingual Plane is one column (two
// UTF-16 units). Returns the UTF-16 index, at most the line's length.
int ColumnToIndex(QStringView line, int column);

// The tag at or around `index` of `text`, as [start, end): from the "<" at
// `index` (or the nearest one before it on its line that is not closed
// before `index`) to just past its ">". An empty range at `index` when there
// is no such tag.
struct TextRange {
    int start = 0;
    int end = 0;
    friend bool operator==(const TextRange &, const TextRange &) = default;
};
TextRange TagAround(QStringView text, int index);
