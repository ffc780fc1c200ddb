#pragma once

#include <QString>

#include <array>

// What the body tag dialog composes: the colour chooser's values, the
// attributes it adds to the BODY tag and where they go.

struct Rgb {
    int red = 0;
    int green = 0;
    int blue = 0;
    bool operator==(const Rgb &) const = default;
};

// Six upper-case hexadecimal digits, two each for red, green and blue:
// (255, 128, 0) is "FF8000". Values outside 0 to 255 are held to that range.
QString HexColour(const Rgb &rgb);

// The five colours of a page, in the order their attributes are written.
enum class ColourTarget { Background, Text, Link, ActiveLink, VisitedLink };
inline constexpr int ColourTargetCount = 5;

// BGCOLOR, TEXT, LINK, ALINK, VLINK.
QString ColourAttribute(ColourTarget target);

// The colour chooser of the body tag dialog. The scroll bars set the chosen
// target; each target remembers its scroll-bar values for when it is chosen
// again. A target has a colour (six hex digits) only once it has been chosen
// with its option or the scroll bars moved while it was chosen; until then it
// writes nothing.
class BodyColours {
public:
    ColourTarget chosen() const { return m_chosen; }
    Rgb rgb() const { return m_rgb; }
    QString hex() const { return HexColour(m_rgb); }

    // The scroll bars moved: the chosen target takes the new colour.
    void setRgb(const Rgb &rgb);
    // The scroll-bar values are kept for the chosen target (the mouse is on
    // its way to another target's option).
    void remember();
    // Another target's option was clicked (or the chosen one's again): the
    // values of the target chosen so far are kept, the scroll bars take the
    // new target's remembered values and the new target takes that colour.
    // Returns the values the scroll bars now show.
    Rgb choose(ColourTarget target);

    Rgb remembered(ColourTarget target) const { return m_remembered[index(target)]; }
    // "" while the target has no colour.
    QString colour(ColourTarget target) const { return m_colours[index(target)]; }

private:
    static size_t index(ColourTarget target) { return size_t(target); }

    ColourTarget m_chosen = ColourTarget::Background;
    Rgb m_rgb;
    std::array<Rgb, ColourTargetCount> m_remembered{};
    std::array<QString, ColourTargetCount> m_colours;
};

// What OK adds to the BODY tag.
struct BodyFields {
    QString picture; // the background image name as typed
    std::array<QString, ColourTargetCount> colours;
};

// The picture name without its trailing spaces.
QString TidyBodyPicture(const QString &picture);

// " BACKGROUND=\"back.gif\" BGCOLOR=\"#FFFFFF\" TEXT=\"#000000\"": only what was
// set, always in the order BACKGROUND, BGCOLOR, TEXT, LINK, ALINK, VLINK.
QString BodyAttributes(const BodyFields &fields);

// Where the attributes go in a page. The tag is matched in upper case only,
// as the program writes it: a page whose tag reads <body> has none.
struct BodyTagPlace {
    enum class Kind { Found, AlreadyFormatted, Missing };
    Kind kind = Kind::Missing;
    int caret = -1; // for Found: just before the ">" of the first "<BODY>"
};
BodyTagPlace FindBodyTag(const QString &text);

inline const QString BodyFormattedMessage =
    QStringLiteral("The body tag in this document has already been formatted.\n\n"
                   "You must delete the current formatting before using this function.");
inline const QString NoBodyTagMessage = QStringLiteral("This document does not have a body tag.\n\n"
                                                       "The document must have a body tag to use this function.");
