/*
 * Reads a PPD file line by line into tables and answers lookups on them. Each line is trimmed and,
 * unless it is a comment, cut at its first colon into a selector and a value, which the keyword
 * then sends to a group, a constraint or a paper size. Groups come into being only at their OpenUI
 * line, so that line must precede the defaults and options meant for the group; those of unopened
 * keywords are dropped.
 */
#include "support/TestPPD.h"

#include <fstream>
#include <sstream>
#include <stdexcept>

namespace test_support {

namespace {

// Carriage returns count as blanks, so lines ending in CRLF read like the others.
std::string trim(const std::string& text) {
    const size_t first = text.find_first_not_of(" \t\r");
    if (first == std::string::npos)
        return std::string();
    return text.substr(first, text.find_last_not_of(" \t\r") - first + 1);
}

std::wstring widen_ascii(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}

// "*Keyword option/Text" or "*Keyword": the main keyword without "*", the
// option and the translation.
struct Selector {
    std::string keyword;
    std::string option;
    std::string text;
};

// "*PageSize A4/A4 Paper" gives keyword PageSize, option A4 and text "A4 Paper". Without a slash
// the text repeats the option; without a blank both stay empty.
Selector split_selector(const std::string& selector) {
    Selector s;
    const size_t blank = selector.find(' ');
    s.keyword = selector.substr(1, blank == std::string::npos ? std::string::npos : blank - 1);
    if (blank == std::string::npos)
        return s;
    const std::string option = trim(selector.substr(blank + 1));
    const size_t slash = option.find('/');
    s.option = option.substr(0, slash);
    s.text = slash == std::string::npos ? s.option : option.substr(slash + 1);
    return s;
}

// Only the outer quotes go. The size test refuses a lone quote mark, which would otherwise count
// as both the opening and the closing one.
std::string unquote(const std::string& value, size_t line_number) {
    if (value.size() < 2 || value.front() != '"' || value.back() != '"')
        throw std::runtime_error("test PPD line " + std::to_string(line_number) +
                                 ": a value that is not one quoted line");
    return value.substr(1, value.size() - 2);
}

// Both options are required. In "*Duplex *PageSize A3" the second keyword lands in option1 and A3
// in keyword2, which has no star, so the line is refused.
PPDConstraint read_constraint(const std::string& value, size_t line_number) {
    std::istringstream words(value);
    PPDConstraint c;
    words >> c.keyword1 >> c.option1 >> c.keyword2 >> c.option2;
    if (c.keyword1.size() < 2 || c.keyword1[0] != '*' || c.keyword2.size() < 2 ||
        c.keyword2[0] != '*' || c.option2.empty())
        throw std::runtime_error("test PPD line " + std::to_string(line_number) +
                                 ": a constraint of another form");
    c.keyword1.erase(0, 1);
    c.keyword2.erase(0, 1);
    return c;
}

} // namespace

// The pointer leads into options and holds only while that vector is unchanged.
const PPDOption* PPDGroup::find(const std::string& keyword) const {
    for (const PPDOption& option : options)
        if (option.keyword == keyword)
            return &option;
    return nullptr;
}

const PPDGroup& TestPPD::group(const std::string& keyword) const {
    // One shared empty group, so that a reference can be returned for an unknown keyword without
    // adding it to the map.
    static const PPDGroup none;
    const auto it = groups.find(keyword);
    return it != groups.end() ? it->second : none;
}

bool TestPPD::forbids(const std::string& keyword1, const std::string& option1,
                      const std::string& keyword2, const std::string& option2) const {
    // Keywords are compared as read_constraint stored them, without the star, so callers pass
    // "PageSize" and not "*PageSize".
    for (const PPDConstraint& c : constraints) {
        if ((c.keyword1 == keyword1 && c.option1 == option1 && c.keyword2 == keyword2 &&
             c.option2 == option2) ||
            (c.keyword1 == keyword2 && c.option1 == option2 && c.keyword2 == keyword1 &&
             c.option2 == option1))
            return true;
    }
    return false;
}

TestPPD read_test_ppd(const std::filesystem::path& path) {
    std::ifstream in(path);
    if (!in)
        throw std::runtime_error("test PPD " + path.string() + " cannot be opened");
    static const std::string device_name_comment = "*% Device Name:";
    TestPPD ppd;
    std::string line;
    for (size_t number = 1; std::getline(in, line); ++number) {
        line = trim(line);
        // Must precede the "*%" test below, which would skip the device name as an ordinary
        // comment.
        if (line.rfind(device_name_comment, 0) == 0) {
            ppd.device_name = trim(line.substr(device_name_comment.size()));
            continue;
        }
        if (line.empty() || line.rfind("*%", 0) == 0)
            continue;
        if (line[0] != '*')
            throw std::runtime_error("test PPD line " + std::to_string(number) +
                                     ": not a keyword line");
        const size_t colon = line.find(':');
        if (colon == std::string::npos)
            throw std::runtime_error("test PPD line " + std::to_string(number) + ": no colon");
        const Selector selector = split_selector(line.substr(0, colon));
        const std::string value = trim(line.substr(colon + 1));
        // Lines that match no branch, such as "*CloseUI: *PageSize", are ignored.
        if (selector.keyword == "OpenUI") {
            // "*OpenUI *Keyword/Text: PickOne" opens the keyword's group.
            ppd.groups[split_selector(selector.option).keyword];
        } else if (selector.keyword == "UIConstraints") {
            ppd.constraints.push_back(read_constraint(value, number));
        } else if (selector.keyword == "PaperDimension") {
            std::istringstream numbers(unquote(value, number));
            auto& dimension = ppd.paper_dimensions[selector.option];
            numbers >> dimension.first >> dimension.second;
        } else if (selector.keyword.rfind("Default", 0) == 0 && selector.option.empty()) {
            // Dropping the seven letters of "Default" turns DefaultPageSize into PageSize. The
            // value is kept as written, with no unquoting.
            const auto it = ppd.groups.find(selector.keyword.substr(7));
            if (it != ppd.groups.end())
                it->second.default_option = value;
        } else if (!selector.option.empty()) {
            // The value is unquoted only when the group exists, so an option line of an unopened
            // keyword is passed over without a check of its quotes.
            const auto it = ppd.groups.find(selector.keyword);
            if (it != ppd.groups.end())
                it->second.options.push_back(
                    {selector.option, widen_ascii(selector.text), unquote(value, number)});
        }
    }
    return ppd;
}

// Only joins the path; a missing file shows up when read_test_ppd opens it.
std::filesystem::path test_ppd_path(const std::string& name) {
    return std::filesystem::path(VARONYX_TEST_PPD_DIR) / name;
}

} // namespace test_support
