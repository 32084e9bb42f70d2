/*
 * Answers questions about paper, slots, bins, staples, resolution and duplexing by looking up
 * options in a parsed PPD and filtering them through its constraints. Most list methods go through
 * allowed(), the text methods through text_of() and the index methods through index_of(), so
 * results keep the order of the PPD's options. Names are wide strings outside and narrow strings
 * inside the PPD, and wide() and ascii() convert at that border. Features come from a separate map
 * and can hide a sorter bin or rule out duplexing whatever the PPD says. The registry at the end
 * owns the types and hands out plain pointers to them.
 */
#include "support/FakePrinterType.h"

#include "core/PressModel.h"
#include "jobs/PPDNames.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <iterator>

namespace test_support {

namespace {

// Converts character by character with no decoding, so it and ascii() are exact inverses only for
// ASCII text.
std::wstring wide(const std::string& text) {
    return std::wstring(text.begin(), text.end());
}
std::string ascii(const std::wstring& text) {
    return std::string(text.begin(), text.end());
}

// "600x600dpi" or "600dpi".
bool parse_resolution(const std::string& keyword, double& x, double& y) {
    // The two-number form has to be tried first: the single-number pattern would also accept
    // "600x600dpi", because sscanf counts conversions and does not report that the text after the
    // number failed to match.
    if (std::sscanf(keyword.c_str(), "%lfx%lfdpi", &x, &y) == 2)
        return true;
    if (std::sscanf(keyword.c_str(), "%lfdpi", &x) == 1) {
        y = x;
        return true;
    }
    // A keyword that does not start with a number leaves x and y unwritten, so callers set them to
    // 0 beforehand.
    return false;
}

} // namespace

// name_ is built from the member ppd_, not from the parameter, which has been moved from by then.
// This relies on ppd_ being declared before name_ in the class.
FakePrinterType::FakePrinterType(TestPPD ppd, std::map<int32_t, int32_t> features)
    : ppd_(std::move(ppd)), name_(wide(ppd_.device_name)), features_(std::move(features)) {}

std::wstring FakePrinterType::get_device_name() {
    return wide(ppd_.device_name);
}

// An id that was not set reads as 0, which the checks in this class take as "does not have it".
int32_t FakePrinterType::get_feature(int32_t id) {
    const auto it = features_.find(id);
    return it != features_.end() ? it->second : 0;
}

std::wstring FakePrinterType::text_of(const char* group, const std::wstring& keyword) const {
    const PPDOption* option = ppd_.group(group).find(ascii(keyword));
    return option != nullptr ? option->text : std::wstring();
}

// The position counts all options of the group, manual slots included, so a slot index fits the
// list from get_input_slots() only when that was asked for with manual slots. An unknown keyword
// gives -1.
int32_t FakePrinterType::index_of(const char* group, const std::wstring& keyword) const {
    const auto& options = ppd_.group(group).options;
    for (size_t i = 0; i < options.size(); ++i)
        if (options[i].keyword == ascii(keyword))
            return int32_t(i);
    return -1;
}

// An empty option switches the constraint check off and returns the whole group. The unfiltered
// lists use this by passing an empty keyword and option, and a caller with no slot or page size
// chosen gets the full list too.
std::vector<std::wstring> FakePrinterType::allowed(const char* group, const char* keyword,
                                                   const std::wstring& option) const {
    std::vector<std::wstring> names;
    for (const PPDOption& o : ppd_.group(group).options)
        if (option.empty() || !ppd_.forbids(group, o.keyword, keyword, ascii(option)))
            names.push_back(wide(o.keyword));
    return names;
}

std::wstring FakePrinterType::get_media_type_text(const std::wstring& m) {
    return text_of("MediaType", m);
}

// A custom size gets its label from the name itself and is not looked up among the PPD's options.
std::wstring FakePrinterType::get_page_size_text(const std::wstring& p) {
    return is_custom_page_size(p) ? format_page_size_label(p) : text_of("PageSize", p);
}

std::wstring FakePrinterType::get_input_slot_text(const std::wstring& s) {
    return s.empty() ? get_none_text() : text_of("InputSlot", s);
}

std::wstring FakePrinterType::get_output_bin_text(const std::wstring& b) {
    return text_of("OutputBin", b);
}

void FakePrinterType::get_default_resolution(double& x, double& y) {
    x = y = 0;
    parse_resolution(ppd_.group("Resolution").default_option, x, y);
}

// An option whose keyword cannot be parsed still gets an entry, made from 0 by 0, so that
// positions in this list stay valid as the index for get_resolution().
void FakePrinterType::get_resolution_list(std::vector<std::wstring>& texts) {
    texts.clear();
    for (const PPDOption& o : ppd_.group("Resolution").options) {
        double x = 0;
        double y = 0;
        parse_resolution(o.keyword, x, y);
        texts.push_back(format_size_text(x, y));
    }
}

bool FakePrinterType::get_resolution(int32_t index, double& x, double& y) {
    const auto& options = ppd_.group("Resolution").options;
    // The range check must come before the options are indexed. False means either an index out of
    // range or a keyword that does not parse.
    return index >= 0 && size_t(index) < options.size() &&
           parse_resolution(options[size_t(index)].keyword, x, y);
}

void FakePrinterType::get_input_slots(std::vector<std::wstring>& slots, bool with_manual) {
    slots.clear();
    for (const PPDOption& o : ppd_.group("InputSlot").options)
        if (with_manual || !is_manual_slot(wide(o.keyword)))
            slots.push_back(wide(o.keyword));
}

int32_t FakePrinterType::find_input_slot(const std::wstring& s) {
    return index_of("InputSlot", s);
}
int32_t FakePrinterType::find_page_size(const std::wstring& p) {
    return index_of("PageSize", p);
}
int32_t FakePrinterType::find_media_type(const std::wstring& m) {
    return index_of("MediaType", m);
}

void FakePrinterType::get_media_types(std::vector<std::wstring>& media) {
    media = allowed("MediaType", "", std::wstring());
}

void FakePrinterType::get_media_types_for_slot(const std::wstring& slot,
                                               std::vector<std::wstring>& media) {
    media = allowed("MediaType", "InputSlot", slot);
}

// Returns whether the slot was changed. A slot that suits both page size and media type is kept.
// Otherwise it is replaced if exactly one slot suits them, and left empty if none or several do.
// So a forbidden slot with two alternatives becomes empty and gives true, while an empty slot with
// two alternatives stays empty and gives false.
bool FakePrinterType::find_input_slot_for(std::wstring& slot, const std::wstring& page_size,
                                          const std::wstring& media_type) {
    const auto allows_both = [&](const std::string& s) {
        return !ppd_.forbids("InputSlot", s, "PageSize", ascii(page_size)) &&
               !ppd_.forbids("InputSlot", s, "MediaType", ascii(media_type));
    };
    if (!slot.empty() && allows_both(ascii(slot)))
        return false;
    // Dropping a slot that was given is already a change, even if no replacement is found.
    bool changed = !slot.empty();
    slot.clear();
    std::vector<std::string> allowed_slots;
    for (const PPDOption& o : ppd_.group("InputSlot").options)
        if (allows_both(o.keyword))
            allowed_slots.push_back(o.keyword);
    if (allowed_slots.size() == 1) {
        slot = wide(allowed_slots.front());
        changed = true;
    }
    return changed;
}

// Width and height are in inches, the PPD's dimensions in points: 8.5 x 11 becomes 612 x 792 and
// matches a size less than one point away on both sides. The first match in PPD order wins.
std::wstring FakePrinterType::find_page_size_by_dimensions(double width, double height,
                                                           bool transverse) {
    for (const PPDOption& o : ppd_.group("PageSize").options) {
        const auto it = ppd_.paper_dimensions.find(o.keyword);
        if (it == ppd_.paper_dimensions.end())
            continue;
        // The orientation has to agree as well, so a size that fits is passed over when only one
        // of the request and the keyword is transverse.
        const bool is_transverse = o.keyword.ends_with(".Transverse");
        const auto [w, h] = it->second;
        if (std::abs(width * 72 - w) < 1.0 && std::abs(height * 72 - h) < 1.0 &&
            is_transverse == transverse)
            return wide(o.keyword);
    }
    // With no match the name is made from the inches: 5 x 7 gives "Custom5.00x7.00", with
    // ".Transverse" added when asked for.
    wchar_t name[64];
    std::swprintf(name, std::size(name), L"Custom%.2fx%.2f%ls", width, height,
                  transverse ? L".Transverse" : L"");
    return name;
}

std::wstring FakePrinterType::get_default_media_type() {
    return wide(ppd_.group("MediaType").default_option);
}

void FakePrinterType::get_page_sizes(std::vector<std::wstring>& sizes) {
    sizes = allowed("PageSize", "", std::wstring());
}

void FakePrinterType::get_page_sizes_for_slot(const std::wstring& slot,
                                              std::vector<std::wstring>& sizes) {
    sizes = allowed("PageSize", "InputSlot", slot);
}

// Entries are in the same order as get_page_sizes_for_slot() for the same slot. Points are divided
// by 72 for inches and then multiplied by the resolution: 612 / 72 = 8.5, and at 600 dpi 5100
// dots. A size without dimensions is listed with zeros.
void FakePrinterType::get_page_size_choices(double x_resolution, double y_resolution,
                                            std::vector<std::wstring>& texts,
                                            const std::wstring& slot) {
    texts.clear();
    for (const std::wstring& size : allowed("PageSize", "InputSlot", slot)) {
        const auto it = ppd_.paper_dimensions.find(ascii(size));
        const auto [width, height] =
            it != ppd_.paper_dimensions.end() ? it->second : std::pair(0.0, 0.0);
        wchar_t dimensions[96];
        std::swprintf(dimensions, std::size(dimensions), L" (%.2f x %.2f in, %.0f x %.0f dots)",
                      width / 72, height / 72, width / 72 * x_resolution,
                      height / 72 * y_resolution);
        texts.push_back(text_of("PageSize", size) + dimensions);
    }
}

std::wstring FakePrinterType::get_default_page_size() {
    return wide(ppd_.group("PageSize").default_option);
}

void FakePrinterType::get_output_bins(std::vector<std::wstring>& bins,
                                      const std::wstring& page_size) {
    bins.clear();
    // Null when the current press model has no sorter stapler; then no bin is held back.
    const SorterStapler* sorter = press_model().sorter_stapler;
    for (const std::wstring& bin : allowed("OutputBin", "PageSize", page_size)) {
        // A press finishing through a sorter stapler offers its bin only
        // when the type reports one.
        if (sorter != nullptr && bin == sorter->bin && get_feature(HvHasSorterStapler) == 0)
            continue;
        bins.push_back(bin);
    }
}

std::wstring FakePrinterType::get_default_output_bin() {
    return wide(ppd_.group("OutputBin").default_option);
}

// The two lists are parallel: the text at an index belongs to the keyword at the same index.
void FakePrinterType::get_staple_locations(const std::wstring& media_type,
                                           const std::wstring& page_size,
                                           std::vector<std::wstring>& keywords,
                                           std::vector<std::wstring>& texts) {
    keywords.clear();
    texts.clear();
    for (const PPDOption& o : ppd_.group("StapleLocation").options) {
        if (ppd_.forbids("StapleLocation", o.keyword, "PageSize", ascii(page_size)) ||
            ppd_.forbids("StapleLocation", o.keyword, "MediaType", ascii(media_type)))
            continue;
        keywords.push_back(wide(o.keyword));
        texts.push_back(o.text);
    }
}

// Duplexing needs the feature and no objection from any of the three choices; an empty choice is
// skipped. One forbidden binding is enough to refuse, so a media type that rules out only
// DuplexTumble gives false.
bool FakePrinterType::is_duplex_allowed(const std::wstring& slot, const std::wstring& media_type,
                                        const std::wstring& page_size) {
    if (get_feature(HvDoesDuplexing) == 0)
        return false;
    const std::pair<const char*, const std::wstring*> choices[] = {
        {"InputSlot", &slot}, {"MediaType", &media_type}, {"PageSize", &page_size}};
    for (const auto& [keyword, name] : choices) {
        if (name->empty())
            continue;
        for (const char* duplex : {"DuplexTumble", "DuplexNoTumble"})
            if (ppd_.forbids("Duplex", duplex, keyword, ascii(*name)))
                return false;
    }
    return true;
}

// From "/MediaWeight 75>>" the search finds "/MediaWeight ", starts at the 7 and stops at ">",
// giving "75". From "/MediaClass (Bond)" the opening parenthesis is skipped and the closing one
// ends the value, giving "Bond".
std::string FakePrinterType::code_value(const char* group, const std::wstring& keyword,
                                        const char* key) const {
    const PPDOption* option = ppd_.group(group).find(ascii(keyword));
    if (option == nullptr)
        return {};
    // The blank after the key keeps it from matching a longer key that begins with the same
    // letters.
    const std::string marker = std::string("/") + key + " ";
    const size_t at = option->code.find(marker);
    if (at == std::string::npos)
        return {};
    size_t begin = at + marker.size();
    if (begin < option->code.size() && option->code[begin] == '(')
        ++begin;
    const size_t end = option->code.find_first_of(" )>", begin);
    // A value that runs to the end of the code has no terminator and is taken whole.
    return option->code.substr(begin, end == std::string::npos ? std::string::npos : end - begin);
}

std::wstring FakePrinterType::get_media_class(const std::wstring& m) {
    return wide(code_value("MediaType", m, "MediaClass"));
}

double FakePrinterType::get_media_weight(const std::wstring& m) {
    const std::string value = code_value("MediaType", m, "MediaWeight");
    return value.empty() ? 0.0 : std::strtod(value.c_str(), nullptr);
}

int32_t FakePrinterType::get_leading_edge(const std::wstring& p) {
    const std::string value = code_value("PageSize", p, "LeadingEdge");
    return value.empty() ? 0 : int32_t(std::strtol(value.c_str(), nullptr, 10));
}

std::unique_ptr<FakePrinterType> make_proof_press() {
    auto type =
        std::make_unique<FakePrinterType>(read_test_ppd(test_ppd_path("ProofPress.ppd")),
                                          std::map<int32_t, int32_t>{{HvHasCalibration, 1},
                                                                     {HvDoesDuplexing, 1},
                                                                     {HvHasStapler, 1},
                                                                     {HvHasSorterStapler, 1},
                                                                     {HvDefaultSharpening, 2}});
    type->set_name(L"ProofPress");
    return type;
}

// With no features given, get_feature() returns 0 for every id, so is_duplex_allowed() is false
// until a test sets the feature.
std::unique_ptr<FakePrinterType> make_simple_press() {
    auto type = std::make_unique<FakePrinterType>(read_test_ppd(test_ppd_path("SimplePress.ppd")));
    type->set_name(L"SimplePress");
    return type;
}

// Lifetimes of two registries must not overlap, since the destructor passes null without checking
// which one is registered.
FakePrinterTypes::FakePrinterTypes() {
    set_printer_type_registry(this);
}

FakePrinterTypes::~FakePrinterTypes() {
    set_printer_type_registry(nullptr);
}

// The type must not be null. Adding another type with the same device name destroys the earlier
// one, and references or pointers to it are then invalid.
FakePrinterType& FakePrinterTypes::add(std::unique_ptr<FakePrinterType> type) {
    FakePrinterType& added = *type;
    types_[type->get_device_name()] = std::move(type);
    return added;
}

// Looks up the device name, not the name given by set_name(). The registry keeps ownership, so the
// pointer must not outlive it.
IPrinterTypeAccess* FakePrinterTypes::find_printer_type(const std::wstring& name) {
    const auto it = types_.find(name);
    return it != types_.end() ? it->second.get() : nullptr;
}

// Appends without clearing the list first, unlike the list methods of FakePrinterType. Names come
// in the map's sorted order.
void FakePrinterTypes::list_printer_type_names(std::vector<std::wstring>& names) {
    for (const auto& entry : types_)
        names.push_back(entry.first);
}

} // namespace test_support
