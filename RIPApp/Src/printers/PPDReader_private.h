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

#include <string>
#include <string_view>

class PPDParser {
public:
    explicit PPDParser(std::string_view bytes) : lines_(bytes) {}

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

    PPDLineReader lines_;
    PPDData data_;
    std::string default_resolution_;
    std::string default_input_slot_;
    std::string default_page_size_;
    std::string default_media_type_;
    std::string default_output_bin_;
};
