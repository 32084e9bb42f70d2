#pragma once
// What Archive and MemArchive share and nothing outside the folder needs.

#include <cstdint>

// The first word of every archive, in the writer's byte order.
constexpr uint32_t archive_byte_order_word = 0x04030201;
// Archive files move through a buffer of this size; memory archives grow by it.
constexpr uint32_t archive_step = 4096;
