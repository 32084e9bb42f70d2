/*
 * Turns a fault record into one line of report text: code, address, parameters, then a walk along
 * the chain of saved frame pointers. The walk reads only the memory copied into the record, and
 * query_memory decides at each frame whether it can go on.
 */
#include "SE_Exception.h"

#include "platform/Win32Error.h"

#include <fmt/format.h>
#include <fmt/xchar.h>

#include <cstring>

namespace {

constexpr uint32_t page_readwrite = 4;
constexpr int max_frames = 10;
constexpr uint64_t word_size = sizeof(uint64_t);

struct Query {
    bool ok = false;
    uint32_t protection = 0;
    const FaultMemoryRegion* region = nullptr;
};

// Not ok above highest_address; otherwise the first region holding the address wins, and region
// stays null when none does.
Query query_memory(const FaultRecord& record, uint64_t address) {
    if (address > record.highest_address)
        return {};
    for (const FaultMemoryRegion& region : record.memory)
        if (address >= region.base && address - region.base < region.bytes.size())
            return {true, region.protection, &region};
    return {true, 0, nullptr}; // free memory
}

// The word at address inside region; 0 where the copy does not reach.
uint64_t read_word(const FaultMemoryRegion& region, uint64_t address) {
    uint64_t value = 0;
    const uint64_t offset = address - region.base;
    // Testing offset first keeps the subtraction from wrapping. With 16 bytes copied, offset 8
    // still gives a word, offset 9 gives 0.
    if (offset <= region.bytes.size() && region.bytes.size() - offset >= word_size)
        std::memcpy(&value, region.bytes.data() + offset, word_size);
    return value;
}

std::wstring pointer(uint64_t value) {
    return fmt::format(L"{:08X}", value);
}

} // namespace

std::wstring describe_se_exception(const SE_Exception& exception) {
    const FaultRecord& record = exception.get_record();
    std::wstring text =
        fmt::format(L"unhandled exception 2: {:X} @ {}, p[", record.code, pointer(record.address));
    for (size_t i = 0; i < record.parameters.size(); ++i) {
        if (i != 0)
            text += L", ";
        text += fmt::format(L"{}:{:X}", i, record.parameters[i]);
    }
    text += L"], s[";

    uint64_t frame = record.frame_pointer;
    uint64_t return_address = record.instruction_pointer;
    // The limit also ends a chain that loops back on itself.
    for (int i = 0; i < max_frames; ++i) {
        text += fmt::format(L"{}:", i);
        const Query query = query_memory(record, frame);
        if (!query.ok) {
            text += fmt::format(L"vqe failure {}", platform::ERROR_INVALID_PARAMETER);
            break;
        }
        // Past this test region is not null: free memory has protection 0, so a 4 can only come
        // from a region.
        if (query.protection != page_readwrite) {
            text += fmt::format(L"protect {:X} {:X}", query.protection, frame);
            break;
        }
        text += pointer(return_address);
        // The saved frame pointer lies at frame and the return address one word above it; both are
        // read before frame moves on.
        const uint64_t next_frame = read_word(*query.region, frame);
        return_address = read_word(*query.region, frame + word_size);
        frame = next_frame;
        if (i != max_frames - 1)
            text += L", ";
    }
    text += L"]";
    return text;
}
