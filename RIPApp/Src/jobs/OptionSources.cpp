#include "jobs/OptionSources.h"

#include "jobs/CatalogueOptionSources.h"

namespace {

IOptionSources* sources = nullptr;

// What the colour library offers, while nobody has set a fuller source.
class DefaultSources final : public CatalogueOptionSources {};

} // namespace

void set_option_sources(IOptionSources* s) {
    sources = s;
}

IOptionSources* get_option_sources() {
    static DefaultSources catalogue;
    return sources != nullptr ? sources : &catalogue;
}
