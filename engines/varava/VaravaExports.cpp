/*
 * C entry points that pass each call unchanged to the process's one Manager, which holds the state
 * and does the locking.
 */
#include "varava.h"

#include "VaravaManager.h"

using varava::Manager;

extern "C" {

uint64_t varava_open(void) {
    return Manager::instance().open();
}
void varava_close(void) {
    Manager::instance().close();
}
void varava_ClearAll(void) {
    Manager::instance().clear_all();
}
// A result of 0 means no block was made.
uint64_t varava_alloc(uint64_t size, int32_t kind) {
    return Manager::instance().alloc(size, kind);
}
void varava_free(uint64_t handle) {
    Manager::instance().free(handle);
}
void varava_MemHint(uint64_t handle, int32_t percent) {
    Manager::instance().hint(handle, percent);
}
// Null for an unknown handle.
void* varava_GetBuffer(uint64_t handle) {
    return Manager::instance().get_buffer(handle);
}
void varava_ReleaseBuffer(uint64_t handle) {
    Manager::instance().release_buffer(handle);
}
}
