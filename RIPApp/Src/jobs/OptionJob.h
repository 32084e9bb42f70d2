#pragma once
// What the option model reads of the job whose settings it edits: its input
// type and the facts about its origin and its files that decide which
// settings it can still use. The job record answers it; the job outlives the
// model's use of it. One thread, like the model.

#include <cstdint>

class RIPType;

class IOptionJob {
public:
    // The job's input type, or null.
    virtual RIPType* get_rip_type() = 0;
    // True when the job can be printed again from its RIP'ed pages.
    virtual bool is_printable_again() = 0;
    // True when the job's RIP data fixes its settings (an intermediate file).
    virtual bool has_fixed_settings() = 0;
    // 3 for a copy an input method spooled.
    virtual int32_t get_source_kind() = 0;
    virtual bool spool_file_exists() = 0;
    // True when the job's list of produced files is not empty.
    virtual bool has_produced_files() = 0;
    // The colour kind of the RIP'ed data: 1 grey, 2 RGB, 4 CMYK.
    virtual int32_t get_rip_kind() = 0;
    virtual bool get_converter_flag() = 0;
    virtual bool is_page_size_known() = 0;

protected:
    ~IOptionJob() = default;
};
