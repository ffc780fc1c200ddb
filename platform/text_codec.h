#pragma once

#include <QByteArray>
#include <QString>
#include <QStringView>

namespace platform {

// Bytes of a page and the text the editor shows. Pages are UTF-8 or a Windows
// code page (1252, whose printable range includes Latin-1). Decoding with the
// encoding found and encoding again gives back the same bytes.
enum class TextEncoding { Utf8, Windows1252 };

TextEncoding detectEncoding(const QByteArray &bytes);
QString decodeText(const QByteArray &bytes, TextEncoding encoding);
QString decodeText(const QByteArray &bytes); // with the detected encoding
// Characters the encoding cannot hold become HTML numeric character
// references ("&#8364;"), which browsers show as the character itself.
QByteArray encodeText(const QString &text, TextEncoding encoding);
// encodeText(text, encoding).size(), without making the bytes.
qsizetype encodedLength(QStringView text, TextEncoding encoding);

} // namespace platform
