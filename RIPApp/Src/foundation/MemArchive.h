#pragma once
// MemArchive: an IHvArchive over a block of memory, so that one record can be
// carried as a byte block inside another record or handed to a plug-in. The
// block has the same form as an archive file: the byte-order word, then the
// values.
//
// A writing archive starts with the byte-order word and grows its block in
// 4096-byte steps; detach hands the block over. A reading archive adopts the
// block it is given and reads from offset 4. Misuse (reading a writing
// archive, writing a reading one, using a detached one) is osl_logic_error.
//
// Not reference counted, not shared between threads.

#include "foundation/UncountedArchive.h"

#include <cstdint>
#include <memory>

class MemArchive final : public UncountedArchive {
public:
    using Block = std::unique_ptr<uint8_t[]>;

    // A writing archive holding only the byte-order word.
    MemArchive();
    // A reading archive over buffer, which it adopts; a length below 4 raises
    // osl_runtime_error with catalogue text 0x70005 (the block is freed).
    MemArchive(Block buffer, uint32_t length);

    void Write(const void* data, uint32_t length) override;
    // Past the end of the block: osl_runtime_error with catalogue text
    // 0x70006, and the rest of the block counts as read.
    void Read(void* data, uint32_t length) override;
    bool IsNativeByteOrder() override { return !other_order_; }

    // Hands the written block, byte-order word included, and its length to
    // the caller; the archive keeps nothing.
    void detach(Block& buffer_out, uint32_t& length_out);

private:
    void grow_to_fit(uint32_t length);

    bool reading_;
    Block buffer_;
    uint32_t capacity_ = 0; // bytes allocated; the data length when reading
    uint32_t position_ = 0; // bytes written, or the read position
    bool other_order_ = false;
};
