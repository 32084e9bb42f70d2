#pragma once
// The nine columns of the job queue: their headings (catalogue texts), their
// alignment and default width, the profile entries that keep the widths the
// user gave them, and the texts of a job row in column order.

#include "Win/layer/ListControl.h"

#include <array>
#include <cstdint>
#include <string>

struct JobRow;

struct QueueColumn {
    int32_t heading_text;
    ui::ColumnAlign align;
    int32_t default_width;
};

inline constexpr int queue_column_count = 9;
extern const std::array<QueueColumn, queue_column_count> queue_columns;

// "QueueColumn00" .. "QueueColumn08" of the section "Settings".
std::wstring queue_column_entry(int column);

// The widths to show, from the stored ones (the default where none is
// stored): when no stored width is positive the defaults stand, and the
// caller writes them back; a single positive width keeps every stored value.
struct QueueColumnWidths {
    std::array<int32_t, queue_column_count> widths{};
    bool defaults_restored = false;
};
QueueColumnWidths choose_queue_column_widths(const std::array<int32_t, queue_column_count>& stored);

// The texts of the row in column order.
std::array<std::wstring, queue_column_count> queue_row_texts(const JobRow& row);
