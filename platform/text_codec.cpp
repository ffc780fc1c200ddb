#include "platform/text_codec.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <optional>

namespace platform {

namespace {

// Windows-1252 bytes 0x80..0x9F. The five bytes the code page leaves
// undefined map to the C1 control of the same number, so every byte decodes
// and encodes back to itself.
constexpr std::array<char16_t, 32> kHigh = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

int encode1252(char32_t c)
{
    if (c < 0x80 || (c >= 0xA0 && c <= 0xFF))
        return int(c);
    for (int i = 0; i < 32; ++i) {
        if (kHigh[i] == c)
            return 0x80 + i;
    }
    return -1;
}

// Valid when decoding and encoding again gives the same bytes (a byte-order
// mark included): anything else would not survive a save.
// Qt drops a leading byte-order mark; the page keeps it.
QString fromUtf8KeepingMark(const QByteArray &bytes)
{
    if (bytes.startsWith("\xEF\xBB\xBF"))
        return QChar(0xFEFF) + QString::fromUtf8(bytes.mid(3));
    return QString::fromUtf8(bytes);
}

// The text of bytes that are UTF-8 (when decoding and encoding again gives
// them back), else nothing.
std::optional<QString> utf8Text(const QByteArray &bytes)
{
    QString text = fromUtf8KeepingMark(bytes);
    if (text.toUtf8() != bytes)
        return std::nullopt;
    return text;
}

// The UTF-16 encoding a page's byte-order mark names, if it has one.
std::optional<TextEncoding> markedUtf16(const QByteArray &bytes)
{
    if (bytes.size() % 2 == 0) {
        if (bytes.startsWith("\xFF\xFE"))
            return TextEncoding::Utf16LE;
        if (bytes.startsWith("\xFE\xFF"))
            return TextEncoding::Utf16BE;
    }
    return std::nullopt;
}

// Every unit as it is, the mark included, so that any even run of bytes
// comes back whole.
QString fromUtf16(const QByteArray &bytes, bool bigEndian)
{
    const qsizetype units = bytes.size() / 2;
    QString text(units, Qt::Uninitialized);
    QChar *out = text.data();
    const auto *in = reinterpret_cast<const unsigned char *>(bytes.constData());
    for (qsizetype i = 0; i < units; ++i, in += 2)
        out[i] = QChar(bigEndian ? char16_t(in[0] << 8 | in[1]) : char16_t(in[1] << 8 | in[0]));
    return text;
}

QByteArray toUtf16(const QString &text, bool bigEndian)
{
    QByteArray out(text.size() * 2, Qt::Uninitialized);
    char *at = out.data();
    for (const QChar c : text) {
        const char16_t u = c.unicode();
        *at++ = char(bigEndian ? u >> 8 : u & 0xFF);
        *at++ = char(bigEndian ? u & 0xFF : u >> 8);
    }
    return out;
}

} // namespace

bool isUtf16(TextEncoding encoding)
{
    return encoding == TextEncoding::Utf16LE || encoding == TextEncoding::Utf16BE;
}

TextEncoding detectEncoding(const QByteArray &bytes)
{
    if (const std::optional<TextEncoding> utf16 = markedUtf16(bytes))
        return *utf16;
    return utf8Text(bytes) ? TextEncoding::Utf8 : TextEncoding::Windows1252;
}

QString decodeText(const QByteArray &bytes, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return fromUtf8KeepingMark(bytes);
    if (isUtf16(encoding))
        return fromUtf16(bytes, encoding == TextEncoding::Utf16BE);
    QString text(bytes.size(), Qt::Uninitialized);
    QChar *out = text.data();
    for (char b : bytes) {
        const auto u = static_cast<unsigned char>(b);
        *out++ = (u >= 0x80 && u < 0xA0) ? QChar(kHigh[u - 0x80]) : QChar(u);
    }
    return text;
}

QString decodeText(const QByteArray &bytes, TextEncoding *detected)
{
    // A UTF-8 page is decoded once, to tell and to read it.
    TextEncoding encoding = TextEncoding::Windows1252;
    std::optional<QString> text;
    if (const std::optional<TextEncoding> utf16 = markedUtf16(bytes))
        encoding = *utf16;
    else if ((text = utf8Text(bytes)))
        encoding = TextEncoding::Utf8;
    if (detected)
        *detected = encoding;
    return text ? *std::move(text) : decodeText(bytes, encoding);
}

QString decodeText(const QByteArray &bytes)
{
    return decodeText(bytes, nullptr);
}

QByteArray encodeText(const QString &text, TextEncoding encoding)
{
    if (encoding == TextEncoding::Utf8)
        return text.toUtf8();
    if (isUtf16(encoding))
        return toUtf16(text, encoding == TextEncoding::Utf16BE);
    // Written straight into the buffer: a call to append for each of a
    // page's characters costs more than the encoding itself. Every character
    // takes at least one byte; only a reference for one that has no byte
    // makes the buffer grow.
    QByteArray out(text.size(), Qt::Uninitialized);
    char *dst = out.data();
    qsizetype used = 0;
    const auto *src = reinterpret_cast<const char16_t *>(text.constData());
    const qsizetype n = text.size();
    for (qsizetype i = 0; i < n; ++i) {
        char32_t c = src[i];
        if (c < 0x80 && used < out.size()) {
            dst[used++] = char(c);
            continue;
        }
        if (QChar::isHighSurrogate(c) && i + 1 < n && QChar::isLowSurrogate(src[i + 1])) {
            c = QChar::surrogateToUcs4(char16_t(c), src[i + 1]);
            ++i;
        }
        const int b = encode1252(c);
        if (b >= 0 && used < out.size()) {
            dst[used++] = char(b);
            continue;
        }
        const QByteArray bytes = b >= 0 ? QByteArray(1, char(b)) : "&#" + QByteArray::number(uint(c)) + ';';
        if (used + bytes.size() > out.size()) {
            out.resize(std::max(used + bytes.size() + (n - i), out.size() * 2));
            dst = out.data();
        }
        std::memcpy(dst + used, bytes.constData(), size_t(bytes.size()));
        used += bytes.size();
    }
    out.truncate(used);
    return out;
}

qsizetype encodedLength(QStringView text, TextEncoding encoding)
{
    if (isUtf16(encoding))
        return text.size() * 2;
    qsizetype bytes = 0;
    const qsizetype n = text.size();
    const char16_t *s = text.utf16();
    for (qsizetype i = 0; i < n; ++i) {
        // Runs of ASCII, most of a page, four characters at a time.
        while (i + 4 <= n && ((s[i] | s[i + 1] | s[i + 2] | s[i + 3]) & 0xFF80) == 0) {
            bytes += 4;
            i += 4;
        }
        if (i == n)
            break;
        const char16_t u = text[i].unicode();
        if (u < 0x80) {
            ++bytes;
            continue;
        }
        char32_t c = u;
        const bool pair = QChar::isHighSurrogate(u) && i + 1 < n && text[i + 1].isLowSurrogate();
        if (pair) {
            c = QChar::surrogateToUcs4(u, text[i + 1].unicode());
            ++i;
        }
        if (encoding == TextEncoding::Utf8) {
            // A surrogate without its partner is written as "?".
            bytes += pair ? 4 : QChar::isSurrogate(u) ? 1 : u < 0x800 ? 2 : 3;
        } else if (encode1252(c) >= 0) {
            ++bytes;
        } else {
            int digits = 1;
            for (char32_t rest = c / 10; rest > 0; rest /= 10)
                ++digits;
            bytes += 3 + digits; // "&#" digits ";"
        }
    }
    return bytes;
}

} // namespace platform
