/*
 * Runs the load, commit and reset sequences of a preferences object around its storage and an
 * atomic set of dirty bits. commit notes the set, saves inside a storage batch and then clears the
 * noted bits. reset_to_defaults finishes through it, as does load_all when bits are marked.
 */
#include "core/Prefs.h"

namespace {

// Numbers wrap at 32: preference 35 shares bit 3, mask 8, with preference 3.
uint32_t bit_mask(int32_t bit) {
    return uint32_t{1} << (static_cast<uint32_t>(bit) % 32);
}

} // namespace

PrefImp* Prefs::get_storage() {
    return storage_.get();
}

void Prefs::clear_dirty(int32_t bit) {
    dirty_.fetch_and(~bit_mask(bit));
}

uint32_t Prefs::get_dirty_set() {
    return dirty_.load();
}

bool Prefs::is_dirty() {
    return dirty_.load() != 0;
}

bool Prefs::begin_update() {
    return storage_ && storage_->begin_batch();
}

bool Prefs::end_update() {
    return storage_ && storage_->end_batch();
}

void Prefs::mark_dirty(int32_t bit) {
    dirty_.fetch_or(bit_mask(bit));
}

void Prefs::load_all() {
    // commit opens a second batch inside this one, so the storage has to count depth.
    begin_update();
    load();
    if (storage_)
        storage_->after_load();
    if (is_dirty())
        commit();
    end_update();
}

bool Prefs::commit() {
    // A bit a setter marks while this runs stays marked for the next commit.
    const uint32_t written = dirty_.load();
    begin_update();
    save();
    if (storage_)
        storage_->after_commit(written);
    const bool closed = end_update();
    dirty_.fetch_and(~written);
    return closed;
}

void Prefs::reset_to_defaults() {
    if (storage_)
        storage_->before_reset();
    set_defaults();
    if (storage_)
        storage_->after_reset();
    dirty_.store(~uint32_t{0});
    commit();
}

void Prefs::set_storage(std::unique_ptr<PrefImp> storage) {
    storage_ = std::move(storage);
    if (storage_)
        storage_->set_owner(this);
}
