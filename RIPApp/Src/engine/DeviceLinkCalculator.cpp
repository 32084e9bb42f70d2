/*
 * Stores a profile chain, then has process build an engine and run one link creation over it. The
 * linker borrows the engine through a raw pointer; the stop flag and the slot's job id are
 * atomics.
 */
#include "engine/DeviceLinkCalculator.h"

#include "colour/DeviceLinkSlot.h"
#include "colour/VEKEngineFactory.h"
#include "colour/VEKLinker.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"

namespace {

[[noreturn]] void engine_failed() {
    throw osl_runtime_error(get_text(vek_not_loaded_text));
}

} // namespace

DeviceLinkCalculator::DeviceLinkCalculator() = default;

DeviceLinkCalculator::~DeviceLinkCalculator() {
    engine_.reset();
    linker_.reset();
    free_slot();
}

void DeviceLinkCalculator::set_profiles(std::vector<std::wstring> profiles, int32_t intent) {
    if (profiles.empty())
        throw osl_logic_error(L"DeviceLinkCalculator initialized with no profiles");
    profiles_ = std::move(profiles);
    intent_ = intent;
    linker_.reset();
    engine_.reset();
}

void DeviceLinkCalculator::hold_device_link_slot(int32_t job_id) {
    slot_holder_.store(job_id);
}

void DeviceLinkCalculator::free_slot() {
    // The exchange hands the id to one caller only: once process has released job 7, the
    // destructor reads 0 and releases nothing.
    if (const int32_t holder = slot_holder_.exchange(0))
        release_device_link_slot(holder);
}

void DeviceLinkCalculator::process() {
    // Every way out of the body opens computing_link for the next job.
    struct SlotRelease {
        DeviceLinkCalculator& stage;
        ~SlotRelease() { stage.free_slot(); }
    } release{*this};

    // Outside the try block, so an exception from here passes on unchanged, while any from the
    // linker becomes the catalogue text.
    engine_ = make_vek_engine();
    try {
        linker_ = std::make_unique<VEKLinker>();
        linker_->implementation = engine_.get();
        linker_->create_link(profiles_, intent_, this, &stopping_);
    } catch (...) {
        engine_failed();
    }
}
