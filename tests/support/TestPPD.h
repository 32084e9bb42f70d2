#pragma once
// A PPD file of the tests read into plain tables: the device name, the
// option groups of *OpenUI keywords with their defaults, keywords,
// translations and codes, the paper dimensions and the *UIConstraints.
//
// A minimal reader for the small, well-formed PPD files under
// tests/support/ppd/: every value is quoted on one line, translations are
// ASCII. Anything else is refused with std::runtime_error naming the line.
// Not the server's PPD parser.

#include <filesystem>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace test_support {

struct PPDOption {
    std::string keyword;
    std::wstring text;
    std::string code;
};

struct PPDGroup {
    std::string default_option;
    std::vector<PPDOption> options;

    // Null when the group has no such option.
    const PPDOption* find(const std::string& keyword) const;
};

struct PPDConstraint {
    std::string keyword1;
    std::string option1;
    std::string keyword2;
    std::string option2;
};

struct TestPPD {
    std::string device_name;
    // By main keyword without its "*": "InputSlot", "PageSize", ...
    std::map<std::string, PPDGroup> groups;
    // Width and height in points, by page size.
    std::map<std::string, std::pair<double, double>> paper_dimensions;
    std::vector<PPDConstraint> constraints;

    // An empty group when the PPD has none of that keyword.
    const PPDGroup& group(const std::string& keyword) const;
    // True when a constraint pairs the two options, in either order.
    bool forbids(const std::string& keyword1, const std::string& option1,
                 const std::string& keyword2, const std::string& option2) const;
};

TestPPD read_test_ppd(const std::filesystem::path& path);

// A PPD file of tests/support/ppd/ by its file name.
std::filesystem::path test_ppd_path(const std::string& name);

} // namespace test_support
