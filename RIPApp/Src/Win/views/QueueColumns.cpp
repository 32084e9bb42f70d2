/*
 * Holds the job queue's column table and the functions that follow its order: profile entry names,
 * widths and row texts all go by the index in queue_columns.
 */
#include "Win/views/QueueColumns.h"

#include "Win/forms/JobRow.h"

#include <algorithm>
#include <cstdio>

using ui::ColumnAlign;

const std::array<QueueColumn, queue_column_count> queue_columns = {{
    {621, ColumnAlign::left, 100}, // state
    {620, ColumnAlign::left, 130}, // document
    {628, ColumnAlign::left, 130}, // job name
    {622, ColumnAlign::right, 60}, // size
    {631, ColumnAlign::left, 80},  // media
    {632, ColumnAlign::left, 80},  // page size
    {627, ColumnAlign::left, 150}, // colour
    {623, ColumnAlign::right, 60}, // pages
    {618, ColumnAlign::left, 300}, // summary
}};

std::wstring queue_column_entry(int column) {
    wchar_t name[32];
    std::swprintf(name, 32, L"QueueColumn%.2d", column);
    return name;
}

QueueColumnWidths
choose_queue_column_widths(const std::array<int32_t, queue_column_count>& stored) {
    QueueColumnWidths chosen;
    // One positive width is enough to keep all nine as stored: {0, 0, 120, 0, ...} stays so, zeros
    // included, and defaults_restored stays false.
    if (std::any_of(stored.begin(), stored.end(), [](int32_t width) { return width > 0; })) {
        chosen.widths = stored;
        return chosen;
    }
    for (int i = 0; i < queue_column_count; ++i)
        chosen.widths[i] = queue_columns[i].default_width;
    chosen.defaults_restored = true;
    return chosen;
}

// A column moved in queue_columns must move here too, as only the position ties a text to its
// heading.
std::array<std::wstring, queue_column_count> queue_row_texts(const JobRow& row) {
    return {row.state_text,     row.document_path, row.job_name,   row.size_text,   row.media_text,
            row.page_size_text, row.colour_text,   row.pages_text, row.summary_text};
}
