/*
 * Builds a printer type from a plug-in's type object and answers queries from that object or from
 * the PPD read for it. The constructor runs the chain: the object's name is checked as a file
 * name, becomes a path below the program folder, and the path gives the parsed PPD. The later
 * queries rely on both members being set. Colour and resolution queries translate the PPD's
 * indexes and ids into the values callers use.
 */
#include "printers/PrinterType.h"

#include "foundation/ProgramPaths.h"
#include "foundation/StringConversion.h"
#include "foundation/osl_exception.h"
#include "jobs/PPDNames.h"
#include "platform/CaseLookup.h"
#include "printers/PPDReader.h"
#include "printers/PrinterTypes_private.h"

#include <algorithm>
#include <array>
#include <string>
#include <utility>

namespace {

// The contract's buffer for a type's name and description.
constexpr int32_t type_text_capacity = 32;

// A name that joined to a folder stays a file of that folder.
bool is_plain_file_name(const std::wstring& name) {
    return !name.empty() && name != L"." && name != L".." &&
           name.find_first_of(L"/\\") == std::wstring::npos;
}

// The buffer starts zeroed, so an ask that writes nothing gives an empty text. The last place is
// then overwritten with a terminator, so a text filling all 32 places is cut to 31 characters.
template <class Ask>
std::wstring ask_text(Ask ask) {
    wchar_t buffer[type_text_capacity] = {};
    ask(buffer, type_text_capacity);
    buffer[type_text_capacity - 1] = L'\0';
    return buffer;
}

// The PPD of a type: "Plugins/<name>.ppd" in the program folder, in the case
// the disk spells it.
std::wstring ppd_path_for(const std::wstring& type_name) {
    if (!is_plain_file_name(type_name))
        throw osl_logic_error(L"The printer type name \"" + type_name +
                              L"\" names no PPD file of the Plugins folder.");
    std::wstring program;
    get_program_dir(program);
    return platform::resolve_case_below(program.empty() ? std::wstring(L"/") : program,
                                        L"Plugins/" + type_name + L".ppd");
}

} // namespace

PrinterType::PrinterType(InterfacePtr<IHvPrinterType> type_object)
    : type_object_(std::move(type_object)) {
    // Tests the member because the parameter has been moved from; get_name below calls through
    // this pointer.
    if (!type_object_)
        throw osl_logic_error(L"PrinterType: no type object.");
    load_ppd(ppd_path_for(get_name()));
}

// Members are destroyed after this body, so the type still holds its PPD and type object while it
// leaves the registry.
PrinterType::~PrinterType() {
    forget_printer_type(*this);
}

std::wstring PrinterType::get_name() const {
    return ask_text(
        [this](wchar_t* buffer, int32_t capacity) { type_object_->GetName(buffer, capacity); });
}

std::wstring PrinterType::get_description() const {
    return ask_text([this](wchar_t* buffer, int32_t capacity) {
        type_object_->GetDescription(buffer, capacity);
    });
}

std::wstring PrinterType::get_device_name() {
    const char* name = ppd().GetDeviceName();
    return name != nullptr ? widen(name) : std::wstring();
}

InterfacePtr<IHvPPDInfo> PrinterType::get_ppd_info() {
    return InterfacePtr<IHvPPDInfo>(ppd_info_.get());
}

// The file is read before the assignment, so if reading throws, the PPD already held stays in
// place. A reference taken from ppd() must not be kept across a reload, as it may end with the
// replaced object.
void PrinterType::load_ppd(const std::wstring& path) {
    ppd_info_ =
        InterfacePtr<HvObject<StdPPDInfo>>(new HvObject<StdPPDInfo>(read_ppd_file(path)), false);
}

IHvPPDInfo& PrinterType::ppd() const {
    return *ppd_info_.get();
}

int32_t PrinterType::get_feature(int32_t id) {
    return type_object_->GetFeature(id);
}

std::wstring PrinterType::get_type_text(int32_t id) {
    // The plug-in's text is cut at the buffer's end whether or not it ends
    // it there.
    std::array<wchar_t, 512> buffer{};
    type_object_->GetText(id, buffer.data(), int32_t(buffer.size()));
    buffer.back() = L'\0';
    return buffer.data();
}

// The narrowed options are temporaries that last until the call returns.
bool PrinterType::forbids(const char* keyword1, const std::wstring& option1, const char* keyword2,
                          const std::wstring& option2) const {
    return ppd().IsConstrained(keyword1, narrow(option1).c_str(), keyword2,
                               narrow(option2).c_str());
}

// The default model is turned into a model id before the switch. has_color_type holds the reverse
// mapping, so a colour type added to one must be added to the other.
int32_t PrinterType::get_color_type() {
    IHvPPDInfo& p = ppd();
    switch (p.GetColorModelId(p.GetDefaultColorModel())) {
    case ppd_color_cmyk:
        return 4;
    case ppd_color_rgb:
        return 2;
    case ppd_color_gray:
        return 1;
    default:
        return 0;
    }
}

// Code 0, which get_color_type gives for a model it does not know, is refused here without asking
// the PPD.
bool PrinterType::has_color_type(int32_t color_type) {
    int32_t model = 0;
    switch (color_type) {
    case 4:
        model = ppd_color_cmyk;
        break;
    case 2:
        model = ppd_color_rgb;
        break;
    case 1:
        model = ppd_color_gray;
        break;
    default:
        return false;
    }
    return ppd().FindColorModel(model) >= 0;
}

void PrinterType::get_default_resolution(double& x, double& y) {
    x = y = 0.0;
    IHvPPDInfo& p = ppd();
    p.GetResolution(p.GetDefaultResolution(), &x, &y);
}

std::vector<std::pair<double, double>> PrinterType::resolutions() const {
    IHvPPDInfo& p = ppd();
    // A negative count is raised to 0 before the cast, since -1 as size_t would ask for an
    // enormous list.
    std::vector<std::pair<double, double>> list(size_t(std::max(p.GetResolutionCount(), 0)));
    for (size_t i = 0; i < list.size(); ++i)
        p.GetResolution(int32_t(i), &list[i].first, &list[i].second);
    return list;
}

bool PrinterType::has_resolution(double x, double y) {
    const auto list = resolutions();
    // Both numbers must be exactly equal and in order: 600 by 1200 does not match an entry of 1200
    // by 600.
    return std::find(list.begin(), list.end(), std::pair(x, y)) != list.end();
}

void PrinterType::get_resolution_texts(std::vector<std::wstring>& texts) {
    texts.clear();
    for (const auto& [x, y] : resolutions())
        texts.push_back(format_size_text(x, y));
}

bool PrinterType::get_resolution(int32_t index, double& x, double& y) {
    IHvPPDInfo& p = ppd();
    // With 3 resolutions the valid indexes are 0 to 2. On false, x and y keep the caller's values,
    // unlike in get_default_resolution, which zeroes them first.
    if (index < 0 || index >= p.GetResolutionCount())
        return false;
    p.GetResolution(index, &x, &y);
    return true;
}

bool PrinterType::is_expanded() {
    const char* version = ppd().GetPPDVersion();
    // The null test must come first, as a std::string cannot be built from a null pointer. The
    // search is case-sensitive and also matches inside a longer word.
    return version != nullptr && std::string(version).find("expanded") != std::string::npos;
}
