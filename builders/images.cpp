/*
 * Supplies the image builder's fixed texts and spin ranges for each variant or control, and turns
 * its filled-in fields into markup. The functions keep no state, so the same arguments give the
 * same result. ComposeImage does the real work: it builds the IMG element first and then decides
 * whether a link goes around it.
 */
#include "builders/images.h"

#include "builders/attribute_value.h"

ImageVariant ImageVariantForFlag(ImageFlag flag)
{
    switch (flag) {
    case ImageFlag::Click:
        return ImageVariant::HyperLink;
    case ImageFlag::ThumbNail:
        return ImageVariant::ThumbNail;
    case ImageFlag::None:
        break;
    }
    return ImageVariant::Plain;
}

QString ImageTitle(ImageVariant variant)
{
    switch (variant) {
    case ImageVariant::Plain:
        break;
    case ImageVariant::HyperLink:
        return QStringLiteral("HyperLink Image");
    case ImageVariant::ThumbNail:
        return QStringLiteral("Thumb Nail Image");
    }
    return QStringLiteral("Image");
}

QStringList ClearMarginCaptions()
{
    return {QStringLiteral("All"), QStringLiteral("Left"), QStringLiteral("Right")};
}

QStringList AlignmentCaptions()
{
    return {QStringLiteral("ABSBottom"), QStringLiteral("ABSMiddle"),  QStringLiteral("Baseline"),
            QStringLiteral("BleedLeft"), QStringLiteral("BleedRight"), QStringLiteral("Bottom"),
            QStringLiteral("Left"),      QStringLiteral("Middle"),     QStringLiteral("Right"),
            QStringLiteral("Top")};
}

BlankSpin ImageSpinRange(ImageSpin spin)
{
    switch (spin) {
    case ImageSpin::Height:
    case ImageSpin::Width:
        return {25, 25, 900};
    case ImageSpin::HSpace:
    case ImageSpin::VSpace:
        return {10, 10, 250};
    case ImageSpin::Border:
        break;
    }
    return {2, 2, 100};
}

// The URL, more than the variant, decides on the link: a plain image with a URL is wrapped too,
// and a HyperLink image with an empty one comes out as a bare IMG without `selection`.
QString ComposeImage(ImageVariant variant, const ImageFields &f, const QString &selection)
{
    // Values go in unquoted, so a spin must hold a plain number: "40" for Width gives " WIDTH=40",
    // and a blank one adds nothing, not even the name.
    auto number = [&f](const char *name, ImageSpin spin) {
        const QString &value = f.spins[size_t(spin)];
        return value.isEmpty() ? QString() : QLatin1Char(' ') + QLatin1String(name) + QLatin1Char('=') + value;
    };
    QString img = QStringLiteral("<IMG SRC=") + QuotedValue(f.file);
    if (!f.alt.isEmpty())
        img += QStringLiteral(" ALT=") + QuotedValue(f.alt);
    if (!f.clear.isEmpty())
        img += QStringLiteral(" CLEAR=") + f.clear.toLower();
    if (!f.align.isEmpty())
        img += QStringLiteral(" ALIGN=") + f.align.toLower();
    img += number("WIDTH", ImageSpin::Width);
    img += number("HEIGHT", ImageSpin::Height);
    img += number("HSPACE", ImageSpin::HSpace);
    img += number("VSPACE", ImageSpin::VSpace);
    img += number("BORDER", ImageSpin::Border);
    img += QLatin1Char('>');
    // A thumb nail is wrapped even when its URL is empty.
    if (f.url.isEmpty() && variant != ImageVariant::ThumbNail)
        return img;
    return QStringLiteral("<A HREF=") + QuotedValue(f.url) + QLatin1Char('>') + img + selection +
           QStringLiteral("</A>");
}
