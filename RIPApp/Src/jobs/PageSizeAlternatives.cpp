/*
 * Swaps a page size name for its counterpart in the other paper system, choosing only alternatives
 * the PPD reports. The wide form narrows the name and calls the automatic form, which reads the
 * preference and calls substitute_page_size, where the table lookup and the PPD queries happen.
 */
#include "jobs/PageSizeAlternatives.h"

#include "core/HalvionPrefs.h"
#include "core/contract/IHvPPDInfo.h"
#include "foundation/StringConversion.h"

#include <cstring>
#include <iterator>

// The first alternative keeps the orientation of the requested size, the second turns it.
const PageSizeRow metric_to_us_page_sizes[6] = {
    {"A4", "Letter", "Letter.Transverse"},
    {"A4.Transverse", "Letter.Transverse", "Letter"},
    {"A3", "Tabloid", "Tabloid.Transverse"},
    {"A3.Transverse", "Tabloid.Transverse", "Tabloid"},
    {"SRA3", "TabloidExtra", "TabloidExtra.Transverse"},
    {"SRA3.Transverse", "TabloidExtra.Transverse", "TabloidExtra"},
};

const PageSizeRow us_to_metric_page_sizes[6] = {
    {"Letter", "A4", "A4.Transverse"},
    {"Letter.Transverse", "A4.Transverse", "A4"},
    {"Tabloid", "A3", "A3.Transverse"},
    {"Tabloid.Transverse", "A3.Transverse", "A3"},
    {"TabloidExtra", "SRA3", "SRA3.Transverse"},
    {"TabloidExtra.Transverse", "SRA3.Transverse", "SRA3"},
};

int32_t find_page_size_row(const char* name, const PageSizeRow* table, int32_t row_count) {
    for (int32_t row = 0; row < row_count; ++row)
        if (std::strcmp(table[row][0], name) == 0)
            return row;
    return -1;
}

std::string substitute_page_size(const std::string& page_size, IHvPPDInfo& ppd, int32_t mode) {
    const PageSizeRow* table = mode == 1   ? metric_to_us_page_sizes
                               : mode == 2 ? us_to_metric_page_sizes
                                           : nullptr;
    if (table == nullptr)
        return page_size;
    // The count comes from the metric table for both directions, so the two tables must keep the
    // same number of rows.
    const int32_t row =
        find_page_size_row(page_size.c_str(), table, int32_t(std::size(metric_to_us_page_sizes)));
    if (row < 0)
        return page_size;
    // Mode 1 turns "A4.Transverse" into "Letter.Transverse" if the PPD has it, else into "Letter"
    // if it has that. The PPD is not asked about page_size itself, so a size it already has is
    // replaced too.
    for (const char* alternative : {table[row][1], table[row][2]})
        if (ppd.FindPageSize(alternative) != -1)
            return alternative;
    return page_size;
}

std::string substitute_page_size_auto(const std::string& page_size, IHvPPDInfo& ppd) {
    return substitute_page_size(page_size, ppd,
                                the_prefs != nullptr ? the_prefs->get_auto_convert() : 0);
}

std::wstring substitute_page_size_w(const std::wstring& page_size, IHvPPDInfo& ppd) {
    return widen(substitute_page_size_auto(narrow(page_size), ppd));
}

std::wstring page_size_base_name(const std::wstring& page_size) {
    return page_size.substr(0, page_size.find(L'.'));
}
