#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace platform {

// Bytes of a page and the text the editor shows. Pages are UTF-8, UTF-16 of
// either byte order (those that start with the byte-order mark FF FE or
// FE FF) or a Windows code page (1252, whose printable range includes
// Latin-1). Decoding with the encoding found and encoding again gives back
// the same bytes: a byte-order mark is the text's first character, UTF-16
// units that pair with nothing stay units of their own, and a page of an odd
// number of bytes, which no UTF-16 holds, is read as the code page.
enum class TextEncoding { Utf8, Windows1252, Utf16LE, Utf16BE };

bool isUtf16(TextEncoding encoding);

TextEncoding detectEncoding(const QByteArray &bytes);
QString decodeText(const QByteArray &bytes, TextEncoding encoding);
QString decodeText(const QByteArray &bytes); // with the detected encoding
// The same, and the encoding found (detectEncoding()) into `detected`.
QString decodeText(const QByteArray &bytes, TextEncoding *detected);
// Characters the encoding cannot hold become HTML numeric character
// references ("&#8364;"), which browsers show as the character itself.
QByteArray encodeText(const QString &text, TextEncoding encoding);
// encodeText(text, encoding).size(), without making the bytes.
qsizetype encodedLength(QStringView text, TextEncoding encoding);

} // namespace platform
