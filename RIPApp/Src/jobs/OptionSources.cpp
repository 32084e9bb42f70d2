#include "jobs/OptionSources.h"

namespace {

IOptionSources* sources = nullptr;

} // namespace

void set_option_sources(IOptionSources* s) { sources = s; }

IOptionSources* get_option_sources() { return sources; }
