// The text codec: whatever the bytes of a page, decoding them with the
// encoding found and encoding again gives the same bytes, finding and
// decoding in one pass gives the same encoding and text, and the length the
// text box counts is the length of those bytes.

#include "fuzz/fuzz_support.h"
#include "platform/text_codec.h"

#include <cstring>

using platform::TextEncoding;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes = fuzz::bytes(data, size);
    const TextEncoding found = platform::detectEncoding(bytes);
    const QString text = platform::decodeText(bytes, found);
    const QByteArray again = platform::encodeText(text, found);
    fuzz::require(again == bytes, "decode then encode gives the bytes back");
    TextEncoding detected = found == TextEncoding::Utf8 ? TextEncoding::Windows1252 : TextEncoding::Utf8;
    fuzz::require(platform::decodeText(bytes, &detected) == text && detected == found,
                  "one pass finds and decodes as detecting and decoding do");
    fuzz::require(platform::encodedLength(text, found) == again.size(), "encodedLength of a page's text");

    // The same bytes read as UTF-16 units: texts no file gives (lone
    // surrogates, characters the code page lacks) still measure as they
    // encode.
    QString units(qsizetype(size / 2), Qt::Uninitialized);
    std::memcpy(units.data(), data, (size / 2) * 2);
    for (const TextEncoding e :
         {TextEncoding::Utf8, TextEncoding::Windows1252, TextEncoding::Utf16LE, TextEncoding::Utf16BE}) {
        const QByteArray encoded = platform::encodeText(units, e);
        fuzz::require(platform::encodedLength(units, e) == encoded.size(), "encodedLength of any text");
    }
    return 0;
}
