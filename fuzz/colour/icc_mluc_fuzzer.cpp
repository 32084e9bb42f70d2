// Localized texts: a failed read leaves no entries, and a lookup gives the
// first entry with the codes asked for.
#include "colour/icc/iccEioBuffer.h"
#include "colour/icc/iccMultiLocalizedUnicode.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    iccMultiLocalizedUnicode m;
    iccEioBuffer in({data, size});
    if (!m.read(&in)) {
        if (!m.entries().empty())
            __builtin_trap();
        return 0;
    }
    const auto entries = m.entries();
    for (const auto& e : entries) {
        for (const auto& first : entries)
            if (first.language == e.language && first.country == e.country) {
                if (m.lookup(e.language, e.country) != first.text)
                    __builtin_trap();
                break;
            }
    }
    m.lookup_language("01");
    return 0;
}
