/*
 * Holds the arithmetic and text rules for composing an HR tag; the functions keep no state between
 * calls. The stepping functions yield the next size or width, ComputeRulePreview turns these into
 * an example bar, and ComposeRule writes the tag. An image name has to go through TidyRuleImage
 * first, because ComposeRule tests its ending as it stands and would refuse "line.gif" with a
 * space behind it.
 */
#include "builders/horizontal_rule.h"

#include "builders/attribute_value.h"
#include "documents/file_names.h"
#include "platform/file_system.h"

#include <algorithm>

namespace {

constexpr int kSizeMin = 1;
constexpr int kSizeMax = 25;
constexpr int kWidthMin = 25;
constexpr int kWidthMax = 900;
constexpr int kWidthStep = 25;

// The example area's width and its middle, in twips.
constexpr int kExampleRight = 4365;
// Half of 4365, rounded down.
constexpr int kExampleMiddle = 2182;

} // namespace

// A size below the range comes back to its lower end: 0 and -5 both give 1, while 24 gives 25 and
// 25 stays.
int RuleSizeUp(int size)
{
    return size >= kSizeMax ? kSizeMax : std::max(size + 1, kSizeMin);
}

int RuleSizeDown(int size)
{
    return size <= kSizeMin ? kSizeMin : std::min(size - 1, kSizeMax);
}

// Steps by 25 without snapping, so a width on the grid stays on it: 500 gives 525.
int RuleWidthUp(int width)
{
    return width >= kWidthMax ? kWidthMax : std::max(width + kWidthStep, kWidthMin);
}

int RuleWidthDown(int width)
{
    return width <= kWidthMin ? kWidthMin : std::min(width - kWidthStep, kWidthMax);
}

QString TidyRuleImage(const QString &image, const QString &pageDirectory)
{
    QString s = image.toLower();
    qsizetype end = s.size();
    while (end > 0 && s.at(end - 1) == QLatin1Char(' '))
        --end;
    s.truncate(end);
    // A blank name skips the lookup, since the joined path would then name the directory itself.
    if (!s.isEmpty() && !pageDirectory.isEmpty()) {
        // A directory that already ends in a backslash, such as a drive's root, takes the name
        // directly.
        const QString path = pageDirectory.endsWith(QLatin1Char('\\')) ? pageDirectory + s : JoinPath(pageDirectory, s);
        // The letters change, the length does not: the tail is the name.
        if (platform::fs::exists(path))
            return platform::fs::nameOnDisk(path).right(s.size());
    }
    return s;
}

// Size 25 and width 500 give a bar 3000 wide and 250 high, with its left edge at 682 when centred
// and 1365 at the right. From width 750 on the bar is wider than the area, and both of these
// alignments give a negative left edge.
RulePreview ComputeRulePreview(int size, int width, const QString &align)
{
    RulePreview p;
    p.width = width * 6;
    p.height = size * 10;
    if (align == QLatin1String("Left"))
        p.left = 0;
    else if (align == QLatin1String("Right"))
        p.left = kExampleRight - p.width;
    else
        p.left = kExampleMiddle - p.width / 2;
    return p;
}

RuleResult ComposeRule(const RuleFields &fields)
{
    RuleResult r;
    // An image name takes precedence: size, width and alignment are then left out of the tag.
    if (!fields.image.isEmpty()) {
        if (fields.image.endsWith(QLatin1String(".gif"), Qt::CaseInsensitive))
            r.tag = QStringLiteral("<HR SRC=") + QuotedValue(fields.image) + QLatin1Char('>');
        else
            r.refused = true;
        return r;
    }
    r.tag = QStringLiteral("<HR SIZE=%1 WIDTH=%2 ALIGN=%3>").arg(fields.size).arg(fields.width).arg(fields.align);
    return r;
}
