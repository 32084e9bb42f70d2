/*
 * Passes link creations and pixel conversions on to the bound engine instance, each kind under its
 * own process-wide lock, and answers the engine's progress calls. A creation checks the binding,
 * takes the link lock, tries for the slot, publishes its stop flag and then enters the engine. The
 * callback takes neither lock and reaches the stage and the flag through atomics.
 */
#include "colour/VEKLinker.h"

#include "colour/DeviceLinkSlot.h"
#include "foundation/StdPoG.h"

CriticalSection vek_link_lock;
CriticalSection vek_transform_lock;
std::atomic<StdPoG*> vek_progress_stage{nullptr};
std::atomic<const std::atomic<bool>*> vek_cancel_flag{nullptr};

namespace {

// Values out of range are not clamped: 4 becomes 0, not 3.
int32_t engine_intent(int32_t intent) {
    return intent >= 1 && intent <= 3 ? intent : 0;
}

// Frees at the end of a link creation the slot it took at the start.
class LinkCreationSlot {
public:
    // Does not wait for the slot: when it is taken, took_ is false and the creation runs without
    // it.
    LinkCreationSlot() : took_(take_device_link_slot(link_creation_holder)) {}
    ~LinkCreationSlot() {
        if (took_)
            release_device_link_slot(link_creation_holder);
    }
    // A copy would release the same slot a second time.
    LinkCreationSlot(const LinkCreationSlot&) = delete;
    LinkCreationSlot& operator=(const LinkCreationSlot&) = delete;

private:
    bool took_;
};

} // namespace

int vek_progress_callback(int total, int done, int tag) {
    // The stop belongs to the link creation of the pipeline that set it.
    if (tag != vek::link_progress_tag)
        return 1;
    int answer = 1;
    // The exchange below compares with this value again. Of two calls that see the same set flag,
    // one answers 0 and the other 1, and a different flag stored in between is not wiped.
    const std::atomic<bool>* flag = vek_cancel_flag.load(std::memory_order_acquire);
    // The caller that clears the pointer is the one told to stop.
    if (flag != nullptr && flag->load(std::memory_order_acquire) &&
        vek_cancel_flag.compare_exchange_strong(flag, nullptr, std::memory_order_acq_rel))
        answer = 0;
    // Progress is passed on even when the answer is to stop; the stage takes done before total,
    // the reverse of the callback.
    if (StdPoG* stage = vek_progress_stage.load(std::memory_order_acquire))
        stage->set_progress(done, total);
    return answer;
}

VEKLinkerImp& VEKLinker::bound() const {
    if (implementation == nullptr)
        throw no_implementation;
    return *implementation;
}

int32_t VEKLinker::create_link(std::vector<std::wstring> profiles, int32_t intent,
                               StdPoG* progress_stage, const std::atomic<bool>* stop_flag) {
    VEKLinkerImp& engine = bound();
    CriticalSectionLock lock(vek_link_lock);
    // Declared after the lock and so destroyed before it: the slot is free again before the next
    // creation can enter.
    const LinkCreationSlot slot;
    // Stored only once the lock is held; earlier, it could stop another job's creation still under
    // way.
    if (stop_flag != nullptr)
        vek_cancel_flag.store(stop_flag, std::memory_order_release);
    return engine.create_link(std::move(profiles), engine_intent(intent), progress_stage);
}

bool VEKLinker::transform_colors_8(const uint8_t* source, uint8_t* destination, int32_t count,
                                   int32_t input_channels, int32_t output_channels) {
    VEKLinkerImp& engine = bound();
    CriticalSectionLock lock(vek_transform_lock);
    return engine.transform_colors_8(source, destination, count, input_channels, output_channels);
}

bool VEKLinker::transform_colors_16(const uint16_t* source, uint16_t* destination, int32_t count,
                                    int32_t input_channels, int32_t output_channels) {
    VEKLinkerImp& engine = bound();
    CriticalSectionLock lock(vek_transform_lock);
    return engine.transform_colors_16(source, destination, count, input_channels, output_channels);
}
