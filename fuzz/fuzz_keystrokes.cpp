// The keystroke notation of macros: any string is read to its end or to its
// first fault, in bounded time and memory (no deep recursion, no runaway
// repeat counts), and a refused string says why.

#include "fuzz/fuzz_support.h"
#include "platform/keystrokes.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QString keys = QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size));
    const platform::keys::Parsed parsed = platform::keys::parse(keys);
    fuzz::require(parsed.strokes.size() <= platform::keys::kMaxKeys, "at most kMaxKeys keys",
                  QString::number(parsed.strokes.size()));
    fuzz::require(parsed.ok() == parsed.error.isEmpty(), "a fault has its reason");
    // Reading is the same every time.
    const platform::keys::Parsed again = platform::keys::parse(keys);
    fuzz::require(again.strokes == parsed.strokes && again.error == parsed.error, "parse is deterministic");
    return 0;
}
