#pragma once
// SE_Exception: a processor fault as an exception inside a stage thread, and
// the text it is reported with.
//
// Linux turns no processor fault into an exception: a real fault ends the
// process. The exception is built over a neutral record of the fault, which
// whoever captures one fills (and tests fill by hand): the code, the faulting
// address and parameters, the faulting frame and instruction pointers, and a
// copy of the memory the stack walk of the report may read.

#include <cstdint>
#include <string>
#include <vector>

// A copied range of the faulting process's memory with the allocation
// protection of its region (4 is read-write).
struct FaultMemoryRegion {
    uint64_t base = 0;
    uint32_t protection = 0;
    std::vector<uint8_t> bytes;
};

struct FaultRecord {
    uint32_t code = 0;
    uint64_t address = 0;
    std::vector<uint64_t> parameters;
    uint64_t frame_pointer = 0;
    uint64_t instruction_pointer = 0;
    // What the stack walk may read. An address outside every region is free
    // memory (protection 0); one above highest_address cannot be queried.
    std::vector<FaultMemoryRegion> memory;
    uint64_t highest_address = 0x00007FFFFFFFFFFFull;
};

// Thrown by value, caught by the stage thread; not an osl_exception.
class SE_Exception {
public:
    explicit SE_Exception(FaultRecord record) : record_(std::move(record)) {}
    const FaultRecord& get_record() const { return record_; }

private:
    FaultRecord record_;
};

// "unhandled exception 2: <code> @ <address>, p[<i>:<parameter>, ...], s[<frames>]"
// with hexadecimal in upper case; addresses as pointers of at least 8 digits,
// other values without leading zeros. The stack walk lists at most 10 frames.
std::wstring describe_se_exception(const SE_Exception& exception);
