/*
 * Builds fault records by hand, gives some of them a small fake stack page as memory, and compares
 * the text that describe_se_exception makes of each with a literal. Every record starts from
 * access_violation() and then gets the frame pointer, memory and parameters its case needs. The
 * expected texts fix one layout: code and address first, then the parameters in p[...], then the
 * stack walk in s[...]. Where the walk cannot go on, its last entry tells why instead of giving an
 * address.
 */
#include "foundation/SE_Exception.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// A stack page at base holding (frame pointer, return address) pairs.
struct Stack {
    FaultMemoryRegion region;
    // The walk reads pages with the default protection 4. With 2 it stops before its first entry,
    // as the read-only case shows.
    explicit Stack(uint64_t base, uint32_t protection = 4) {
        region.base = base;
        region.protection = protection;
        region.bytes.assign(0x100, 0);
    }
    // The frame at offset: the caller's frame pointer, then the return address.
    void frame(uint64_t offset, uint64_t next_frame, uint64_t return_address) {
        // The caller keeps offset + 16 within the 0x100 bytes of the page, since the copy is
        // unchecked.
        std::memcpy(region.bytes.data() + offset, &next_frame, 8);
        std::memcpy(region.bytes.data() + offset + 8, &return_address, 8);
    }
};

FaultRecord access_violation() {
    FaultRecord r;
    r.code = 0xC0000005;
    r.address = 0x0040100A;
    r.instruction_pointer = 0x0040100A;
    return r;
}

TEST(SE_Exception, TheTextNamesCodeAddressParametersAndTheStack) {
    struct Case {
        const char* what;
        FaultRecord record;
        const wchar_t* expected;
    };
    std::vector<Case> cases;

    {
        FaultRecord r = access_violation();
        r.parameters = {0, 0xDEADBEEF};
        Stack stack(0x12FF00);
        stack.frame(0x00, 0x12FF20, 0x00401234);
        stack.frame(0x20, 0x12FF40, 0x00402000);
        stack.frame(0x40, 0x00500000, 0x0040ABCD); // its caller lies in free memory
        // The walk tests a frame pointer before it prints the address that goes with it. 12FF00,
        // 12FF20 and 12FF40 pass, giving the instruction pointer and two return addresses; 500000
        // fails, so entry 3 reports it and 0040ABCD never appears.
        r.frame_pointer = 0x12FF00;
        r.memory = {stack.region};
        cases.push_back({"walk ends in free memory", r,
                         L"unhandled exception 2: C0000005 @ 0040100A, p[0:0, 1:DEADBEEF], "
                         L"s[0:0040100A, 1:00401234, 2:00402000, 3:protect 0 500000]"});
    }
    {
        FaultRecord r = access_violation();
        Stack stack(0x12FF00, 2); // read-only
        r.frame_pointer = 0x12FF00;
        r.memory = {stack.region};
        cases.push_back(
            {"no parameters, read-only stack", r,
             L"unhandled exception 2: C0000005 @ 0040100A, p[], s[0:protect 2 12FF00]"});
    }
    {
        FaultRecord r = access_violation();
        r.code = 0xC0000094;
        r.frame_pointer = 0xFFFF800000000000ull; // beyond what can be queried
        cases.push_back({"query fails", r,
                         L"unhandled exception 2: C0000094 @ 0040100A, p[], s[0:vqe failure 87]"});
    }
    {
        // A frame that points at itself: the walk stops after ten frames.
        FaultRecord r = access_violation();
        Stack stack(0x1000);
        stack.frame(0, 0x1000, 0x00400010);
        // The limit counts entry 0, the instruction pointer, so the return address shows up nine
        // times, not ten.
        r.frame_pointer = 0x1000;
        r.memory = {stack.region};
        cases.push_back({"ten frames at most", r,
                         L"unhandled exception 2: C0000005 @ 0040100A, p[], s[0:0040100A, "
                         L"1:00400010, 2:00400010, 3:00400010, 4:00400010, 5:00400010, "
                         L"6:00400010, 7:00400010, 8:00400010, 9:00400010]"});
    }
    {
        FaultRecord r = access_violation();
        r.address = 0x00007FFA12345678ull; // a 64-bit address keeps all its digits
        r.frame_pointer = 0x10;
        cases.push_back(
            {"wide address", r,
             L"unhandled exception 2: C0000005 @ 7FFA12345678, p[], s[0:protect 0 10]"});
    }

    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_EQ(describe_se_exception(SE_Exception(c.record)), c.expected);
    }
}

} // namespace
