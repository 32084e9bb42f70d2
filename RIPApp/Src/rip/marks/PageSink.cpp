/*
 * Hands a page's PostScript to the interpreter found behind the sink.
 */
#include "rip/marks/PageSink.h"

#include "core/contract/IHvPostScriptRIP.h"
#include "foundation/InterfacePtr.h"

#include <cstdint>
#include <limits>

bool run_on_page(IHvUnknown* sink, const std::string& text) {
    // Execute takes a 32-bit length, so a longer text is refused before the cast could change it.
    if (text.size() > size_t(std::numeric_limits<int32_t>::max()))
        return false;
    const InterfacePtr<IHvPostScriptRIP> interpreter =
        InterfacePtr<IHvUnknown>(sink).query<IHvPostScriptRIP>();
    return interpreter && interpreter->Execute(text.c_str(), static_cast<int32_t>(text.size()));
}
