/*
 * Allocates and frees blocks as uint8_t arrays, so that new[] and delete[] match; a size of 0
 * still yields a non-null block.
 */
#include "core/SendDataStage.h"

#include <new>

int32_t SendDataStage::allocate_block(void** buffer, int32_t size) {
    if (buffer == nullptr)
        return send_no_memory;
    *buffer = size < 0 ? nullptr : new (std::nothrow) uint8_t[static_cast<size_t>(size)];
    return *buffer != nullptr ? send_ok : send_no_memory;
}

void SendDataStage::free_block(void* buffer) {
    delete[] static_cast<uint8_t*>(buffer);
}
