/*
 * Keeps one process-wide reader pointer that is neither owned nor locked here.
 */
#include "rip/marks/EpsFacts.h"

namespace {

IEpsFactsReader* reader = nullptr;

} // namespace

void set_eps_facts_reader(IEpsFactsReader* r) {
    reader = r;
}

IEpsFactsReader* get_eps_facts_reader() {
    return reader;
}
