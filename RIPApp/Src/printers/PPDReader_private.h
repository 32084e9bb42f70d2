#pragma once
// The PPD reader's working state, shared by its main keywords
// (PPDReader.cpp) and its InstallableOptions group (PPDReader_group.cpp).
// Nothing outside printers/ includes this.
//
// A line is taken by the first rule whose prefix begins it (a plain,
// case-sensitive prefix test, so "*DefaultPageSize:" never reaches the
// "*PageSize" rule). The default lines store names; finish() turns them into
// indices once every option is known.

#include "core/PPDData.h"
#include "printers/PPDLineReader_private.h"
#include "printers/PPDReader.h"
#include "printers/PPDText_private.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>
#include <vector>

class PPDParser {
public:
    // source names the file in error lines and errors.
    PPDParser(std::string_view bytes, std::wstring source);

    PPDData read();

private:
    struct KeywordRule;

    // The five header texts; true when the line set one still empty.
    bool take_header_line(std::string_view line);
    void take_keyword_line(std::string_view line);
    // The lines after "*OpenGroup: InstallableOptions", to its "*CloseGroup".
    void read_installable_options();
    void finish();

    void add_constraint(std::string_view value);
    void add_page_size_attributes(std::string_view value);
    // The first listed page size of the option named in the value, or null.
    PPDPageSize* page_size_of(std::string_view value);
    PPDPageSize* page_size_named(std::string_view name);
    std::wstring translation(std::string_view text) const { return decoder_(text); }
    PPDOption option_of(std::string_view value_text, ppd_text::Missing colon) const;
    // Appends to a list of the file's, which holds at most max_ppd_entries;
    // false, the item dropped, once the list is full.
    template <class T>
    bool append(std::vector<T>& list, T item, const char* keyword) {
        if (list.size() >= max_ppd_entries) {
            drop_entry(keyword);
            return false;
        }
        list.push_back(std::move(item));
        return true;
    }
    // The first entry dropped for a keyword is told to the system log.
    void drop_entry(const char* keyword);

    std::wstring source_;
    PPDLineReader lines_;
    ppd_text::TranslationDecoder decoder_;
    PPDData data_;
    // The first page size of each name, so that the lines after their
    // *PageSize find it without walking the list.
    std::unordered_map<std::string, size_t> page_size_index_;
    std::unordered_set<std::string> dropped_keywords_;
    std::string default_resolution_;
    std::string default_input_slot_;
    std::string default_page_size_;
    std::string default_media_type_;
    std::string default_output_bin_;
};
