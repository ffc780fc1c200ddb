/*
 * Turns the choices for a body tag into attribute text and finds where that text goes. For each
 * target BodyColours keeps both the hex string to be written and the RGB value to return to when
 * the target is chosen again. BodyAttributes() joins the picture and colours that are not empty,
 * and FindBodyTag() tells whether a plain tag is there to take them.
 */
#include "builders/body_tag.h"

#include "builders/attribute_value.h"

#include <algorithm>

namespace {

QString twoDigits(int value)
{
    // Clamped first, then padded to two digits: 300 gives FF, -5 gives 00 and 10 gives 0A.
    return QStringLiteral("%1").arg(std::clamp(value, 0, 255), 2, 16, QLatin1Char('0')).toUpper();
}

} // namespace

QString HexColour(const Rgb &rgb)
{
    return twoDigits(rgb.red) + twoDigits(rgb.green) + twoDigits(rgb.blue);
}

QString ColourAttribute(ColourTarget target)
{
    switch (target) {
    case ColourTarget::Background:
        return QStringLiteral("BGCOLOR");
    case ColourTarget::Text:
        return QStringLiteral("TEXT");
    case ColourTarget::Link:
        return QStringLiteral("LINK");
    case ColourTarget::ActiveLink:
        return QStringLiteral("ALINK");
    case ColourTarget::VisitedLink:
        return QStringLiteral("VLINK");
    }
    return QString();
}

void BodyColours::setRgb(const Rgb &rgb)
{
    m_rgb = rgb;
    m_colours[index(m_chosen)] = HexColour(rgb);
}

void BodyColours::remember()
{
    m_remembered[index(m_chosen)] = m_rgb;
}

Rgb BodyColours::choose(ColourTarget target)
{
    // Has to come before m_chosen changes, or the old target's values would overwrite those kept
    // for the new one.
    remember();
    m_chosen = target;
    setRgb(m_remembered[index(target)]);
    return m_rgb;
}

QString TidyBodyPicture(const QString &picture)
{
    qsizetype end = picture.size();
    while (end > 0 && picture.at(end - 1) == QLatin1Char(' '))
        --end;
    return picture.left(end);
}

QString BodyAttributes(const BodyFields &fields)
{
    QString out;
    const QString picture = TidyBodyPicture(fields.picture);
    if (!picture.isEmpty())
        out += QStringLiteral(" BACKGROUND=") + QuotedValue(picture);
    for (int i = 0; i < ColourTargetCount; ++i) {
        const QString &colour = fields.colours[size_t(i)];
        if (!colour.isEmpty())
            out += QLatin1Char(' ') + ColourAttribute(ColourTarget(i)) + QLatin1Char('=') +
                   QuotedValue(QLatin1Char('#') + colour);
    }
    return out;
}

BodyTagPlace FindBodyTag(const QString &text)
{
    BodyTagPlace place;
    // The tag itself, not the first "BODY" of the page: a comment, a title
    // or a heading may name the word before the tag.
    const qsizetype tag = text.indexOf(QLatin1String("<BODY>"));
    if (tag >= 0) {
        place.kind = BodyTagPlace::Kind::Found;
        // Skips the opening bracket and the four letters: a tag at 10 puts the caret at 15, just
        // before the closing bracket.
        place.caret = int(tag) + 5;
    } else if (text.contains(QLatin1String("<BODY "))) {
        place.kind = BodyTagPlace::Kind::AlreadyFormatted;
    }
    return place;
}
