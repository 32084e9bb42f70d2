/*
 * Keeps one process-wide factory behind a mutex and makes engine instances through it, raising
 * while none is installed.
 */
#include "colour/VEKEngineFactory.h"

#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"

#include <mutex>

namespace {

std::mutex factory_lock;
VEKEngineFactory installed;

} // namespace

void set_vek_engine_factory(VEKEngineFactory factory) {
    std::lock_guard lock(factory_lock);
    installed = std::move(factory);
}

std::unique_ptr<VEKLinkerImp> make_vek_engine() {
    VEKEngineFactory factory;
    {
        std::lock_guard lock(factory_lock);
        // Copied so that factory() runs outside the lock: a slow load holds up no other caller,
        // and a factory may itself call set_vek_engine_factory.
        factory = installed;
    }
    if (!factory)
        throw osl_runtime_error(get_text(vek_not_loaded_text));
    return factory();
}
