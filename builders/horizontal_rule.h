#pragma once

#include <QRect>
#include <QString>

// What the horizontal rule builder composes.

struct RuleFields {
    int size = 1;                             // 1 to 25
    int width = 500;                          // 25 to 900, in steps of 25
    QString align = QStringLiteral("Center"); // the chosen option's caption
    QString image;                            // a GIF file name, or blank
};

// The spins stop at their ends, so neither value leaves its range.
int RuleSizeUp(int size);
int RuleSizeDown(int size);
int RuleWidthUp(int width);
int RuleWidthDown(int width);

// The image name as the rule uses it, trailing spaces removed: a picture
// that lies in `pageDirectory` (in any letter case) named as the directory
// holds it, any other name in lower case.
QString TidyRuleImage(const QString &image, const QString &pageDirectory = QString());

// The example bar, in twips inside the example area: its left edge, width
// and height (the top is the caller's).
struct RulePreview {
    int left;
    int width;
    int height;
};
RulePreview ComputeRulePreview(int size, int width, const QString &align);

// The HR tag for the fields (the image name already tidied). An image name
// that is not a GIF file composes nothing: `refused` is set instead.
struct RuleResult {
    QString tag;
    bool refused = false;
};
RuleResult ComposeRule(const RuleFields &fields);

// Shown when the image name does not end in ".gif".
inline const QString NotGifMessage = QStringLiteral("You have not specified a file with .gif as the extension.");
