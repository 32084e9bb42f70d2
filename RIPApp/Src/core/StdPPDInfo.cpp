/*
 * Answers queries about a printer from the lists and header held in data_. Callers address records
 * by index: the Find methods turn a name, id or value into an index, -1 when there is none, and
 * the getters turn an index into a text, code or number. Both go through the small helpers at the
 * top, which do the range and null checks, so a failed Find can be passed straight to a getter and
 * yields its empty answer. Nearly all texts returned point into data_ or are literals; only the
 * constrained options are allocated for the caller.
 */
#include "core/StdPPDInfo.h"

#include "foundation/HvObject.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>

namespace {

// The record at i, or null outside the list.
template <class T>
const T* item(const std::vector<T>& list, int32_t i) {
    // The sign is tested before the cast to the unsigned size type. In a list of three, 0 to 2
    // give a record, while -1 and 3 give null. The pointer leads into the vector itself, so it
    // holds only while the list is unchanged.
    return i >= 0 && static_cast<size_t>(i) < list.size() ? &list[static_cast<size_t>(i)] : nullptr;
}

template <class T>
int32_t count_of(const std::vector<T>& list) {
    return static_cast<int32_t>(list.size());
}

// A null name is answered here with -1 and does not reach find_ppd_name.
template <class T>
int32_t find_named(const std::vector<T>& list, const char* name) {
    return name != nullptr ? find_ppd_name(list, name) : -1;
}

// These three take the result of item as it comes: a null record becomes an empty literal, so
// their callers return a valid string for any index.
const char* name_of(const PPDOption* o) {
    return o != nullptr ? o->name.c_str() : "";
}
const wchar_t* text_of(const PPDOption* o) {
    return o != nullptr ? o->text.c_str() : L"";
}
const char* code_of(const PPDOption* o) {
    return o != nullptr ? o->code.c_str() : "";
}

// Building a std::string from a null pointer is undefined, so null is turned into an empty string
// first.
std::string or_empty(const char* text) {
    return text != nullptr ? std::string(text) : std::string();
}

// Every output pointer is optional; a caller passes null for a value it does not want.
void put(double* out, double value) {
    if (out != nullptr)
        *out = value;
}

} // namespace

// The whole record is replaced, so text pointers taken from this object earlier must not be used
// afterwards.
void StdPPDInfo::assign(const StdPPDInfo& source) {
    if (&source != this)
        data_ = source.data_;
}

// The cast fixes which base address the void pointer holds: a caller has to turn it back into
// IHvPPDInfo and nothing else. Both names give the same address, and any other name gives null.
void* StdPPDInfo::find_interface(const char* const& name) {
    if (is_unknown_interface(name) || names_interface(name, IHvPPDInfo::interface_name))
        return static_cast<IHvPPDInfo*>(this);
    return nullptr;
}

const char* StdPPDInfo::GetDeviceName() {
    return data_.header.device_name.c_str();
}
const char* StdPPDInfo::GetPPDVersion() {
    return data_.header.ppd_version.c_str();
}
const char* StdPPDInfo::GetPCFileName() {
    return data_.header.pc_file_name.c_str();
}
const char* StdPPDInfo::GetProduct() {
    return data_.header.product.c_str();
}
const char* StdPPDInfo::GetShortNickName() {
    return data_.header.short_nick_name.c_str();
}
// This and the next three answers are literals, so they are the same whatever was parsed, even for
// an object made from an empty PPDData.
const char* StdPPDInfo::GetManufacturer() {
    return "Brenlow Vistrel Graphics";
}
const char* StdPPDInfo::GetModelName() {
    return "Zel Minimal Device";
}
const char* StdPPDInfo::GetNickName() {
    return "Brenlow Vistrel Graphics Minimal Device";
}
const char* StdPPDInfo::GetPSVersion() {
    return "(3015) 102";
}

bool StdPPDInfo::IsConstrained(const char* keyword1, const char* option1, const char* keyword2,
                               const char* option2) {
    // A null argument is compared as an empty string, so it matches only a constraint whose part
    // is empty too. All four parts have to agree in the order given: a constraint stored as A, 1,
    // B, 2 is not found when asked for as B, 2, A, 1.
    const PPDConstraint wanted{or_empty(keyword1), or_empty(option1), or_empty(keyword2),
                               or_empty(option2)};
    return std::find(data_.constraints.begin(), data_.constraints.end(), wanted) !=
           data_.constraints.end();
}

// Collects option2 of every constraint whose other three parts match, in list order; a constraint
// stored twice gives its option twice. No match gives an array holding just the closing null,
// whereas a null result means that memory ran out.
char** StdPPDInfo::GetConstrainedOptions(const char* keyword1, const char* option1,
                                         const char* keyword2) {
    const std::string k1 = or_empty(keyword1), o1 = or_empty(option1), k2 = or_empty(keyword2);
    // Sized for the case that every constraint matches, plus the closing null. With five
    // constraints of which two match, six pointers are allocated and entries 0 to 2 are used.
    auto** options =
        static_cast<char**>(std::malloc((data_.constraints.size() + 1) * sizeof(char*)));
    if (options == nullptr)
        return nullptr;
    size_t n = 0;
    for (const PPDConstraint& c : data_.constraints) {
        if (c.keyword1 != k1 || c.option1 != o1 || c.keyword2 != k2)
            continue;
        char* copy = static_cast<char*>(std::malloc(c.option2.size() + 1));
        if (copy == nullptr) {
            // n counts the copies already stored, so exactly those are freed before the array, and
            // the caller is never left with a partial list.
            while (n > 0)
                std::free(options[--n]);
            std::free(options);
            return nullptr;
        }
        // The extra byte brings the terminating zero along.
        std::memcpy(copy, c.option2.c_str(), c.option2.size() + 1);
        options[n++] = copy;
    }
    // The null entry is the only mark of the end, as no count is returned.
    options[n] = nullptr;
    return options;
}

// Gives back one block, not what it points to. For an array from GetConstrainedOptions the strings
// have to go first, because their addresses are lost with the array. A null block does nothing.
void StdPPDInfo::Free(void* block) {
    std::free(block);
}

int32_t StdPPDInfo::GetInstallableOptionCount() {
    return count_of(data_.installable_options);
}

// Outside the list the texts of installable options and their choices are null, unlike those of
// the other groups, which are empty strings.
const char* StdPPDInfo::GetInstallableOptionKeyword(int32_t i) {
    const PPDInstallableOption* o = item(data_.installable_options, i);
    return o != nullptr ? o->keyword.c_str() : nullptr;
}

const wchar_t* StdPPDInfo::GetInstallableOptionText(int32_t i) {
    const PPDInstallableOption* o = item(data_.installable_options, i);
    return o != nullptr ? o->text.c_str() : nullptr;
}

int32_t StdPPDInfo::FindInstallableOption(const char* keyword) {
    if (keyword == nullptr)
        return -1;
    const auto& options = data_.installable_options;
    const auto found =
        std::find_if(options.begin(), options.end(),
                     [&](const PPDInstallableOption& o) { return o.keyword == keyword; });
    // The distance from the start is the index; of two options with the same keyword the first is
    // found.
    return found == options.end() ? -1 : static_cast<int32_t>(found - options.begin());
}

// The reader never marks an option.
bool StdPPDInfo::GetInstallableOptionFlag(int32_t) {
    return false;
}

// The result is an index into the option's own choices, as the file's data gave it; -1 stands for
// an option outside the list.
int32_t StdPPDInfo::GetInstallableOptionDefault(int32_t i) {
    const PPDInstallableOption* o = item(data_.installable_options, i);
    return o != nullptr ? o->default_choice : -1;
}

int32_t StdPPDInfo::GetInstallableChoiceCount(int32_t i) {
    const PPDInstallableOption* o = item(data_.installable_options, i);
    return o != nullptr ? count_of(o->choices) : 0;
}

const char* StdPPDInfo::GetInstallableChoiceName(int32_t i, int32_t j) {
    const PPDInstallableOption* o = item(data_.installable_options, i);
    // j is checked against the choices of option i, and only once i itself has been found, so
    // either index may be out of range.
    const PPDOption* c = o != nullptr ? item(o->choices, j) : nullptr;
    return c != nullptr ? c->name.c_str() : nullptr;
}

const wchar_t* StdPPDInfo::GetInstallableChoiceText(int32_t i, int32_t j) {
    const PPDInstallableOption* o = item(data_.installable_options, i);
    const PPDOption* c = o != nullptr ? item(o->choices, j) : nullptr;
    return c != nullptr ? c->text.c_str() : nullptr;
}

int32_t StdPPDInfo::FindInstallableChoice(int32_t i, const char* name) {
    const PPDInstallableOption* o = item(data_.installable_options, i);
    return o != nullptr ? find_named(o->choices, name) : -1;
}

const char* StdPPDInfo::GetInstallableChoiceCode(int32_t i, int32_t j) {
    const PPDInstallableOption* o = item(data_.installable_options, i);
    const PPDOption* c = o != nullptr ? item(o->choices, j) : nullptr;
    return c != nullptr ? c->code.c_str() : nullptr;
}

int32_t StdPPDInfo::GetDefaultResolution() {
    return data_.default_resolution;
}
int32_t StdPPDInfo::GetResolutionCount() {
    return count_of(data_.resolutions);
}

// An index outside the list writes 0 to both outputs, so they do not keep old values.
void StdPPDInfo::GetResolution(int32_t i, double* x, double* y) {
    const PPDResolution* r = item(data_.resolutions, i);
    put(x, r != nullptr ? r->x : 0.0);
    put(y, r != nullptr ? r->y : 0.0);
}

int32_t StdPPDInfo::FindResolution(double x, double y) {
    const auto& list = data_.resolutions;
    // Both numbers have to be exactly equal, with no tolerance and no swapping: 600 by 1200 does
    // not match 1200 by 600.
    const auto found = std::find_if(list.begin(), list.end(),
                                    [&](const PPDResolution& r) { return r.x == x && r.y == y; });
    return found == list.end() ? -1 : static_cast<int32_t>(found - list.begin());
}

const wchar_t* StdPPDInfo::GetResolutionText(int32_t i) {
    return text_of(item(data_.resolutions, i));
}
const char* StdPPDInfo::GetResolutionCode(int32_t i) {
    return code_of(item(data_.resolutions, i));
}

int32_t StdPPDInfo::GetColorModelCount() {
    return count_of(data_.color_models);
}

int32_t StdPPDInfo::GetDefaultColorModel() {
    // The default is stored as an id, not an index as for the other groups, so it has to be looked
    // up. With ids 4, 7 and 9 and a default of 7 the answer is 1.
    const int32_t found = FindColorModel(data_.default_color_model);
    return found < 0 ? 0 : found;
}

int32_t StdPPDInfo::GetColorModelId(int32_t i) {
    const PPDColorModel* m = item(data_.color_models, i);
    return m != nullptr ? m->id : 0;
}

int32_t StdPPDInfo::FindColorModel(int32_t id) {
    const auto& list = data_.color_models;
    const auto found =
        std::find_if(list.begin(), list.end(), [&](const PPDColorModel& m) { return m.id == id; });
    return found == list.end() ? -1 : static_cast<int32_t>(found - list.begin());
}

const wchar_t* StdPPDInfo::GetColorModelText(int32_t i) {
    const PPDColorModel* m = item(data_.color_models, i);
    return m != nullptr ? m->text.c_str() : L"";
}

const char* StdPPDInfo::GetColorModelCode(int32_t i) {
    const PPDColorModel* m = item(data_.color_models, i);
    return m != nullptr ? m->code.c_str() : "";
}

int32_t StdPPDInfo::GetInputSlotCount() {
    return count_of(data_.input_slots);
}
// The stored default is returned without a check against the list; the getters do that check when
// the index is used.
int32_t StdPPDInfo::GetDefaultInputSlot() {
    return data_.default_input_slot;
}
const char* StdPPDInfo::GetInputSlotName(int32_t i) {
    return name_of(item(data_.input_slots, i));
}
int32_t StdPPDInfo::FindInputSlot(const char* name) {
    return find_named(data_.input_slots, name);
}
const wchar_t* StdPPDInfo::GetInputSlotText(int32_t i) {
    return text_of(item(data_.input_slots, i));
}
const char* StdPPDInfo::GetInputSlotCode(int32_t i) {
    return code_of(item(data_.input_slots, i));
}

int32_t StdPPDInfo::GetPageSizeCount() {
    return count_of(data_.page_sizes);
}
int32_t StdPPDInfo::GetDefaultPageSize() {
    return data_.default_page_size;
}
const char* StdPPDInfo::GetPageSizeName(int32_t i) {
    return name_of(item(data_.page_sizes, i));
}
int32_t StdPPDInfo::FindPageSize(const char* name) {
    return find_named(data_.page_sizes, name);
}
const wchar_t* StdPPDInfo::GetPageSizeText(int32_t i) {
    return text_of(item(data_.page_sizes, i));
}
const char* StdPPDInfo::GetPageSizeCode(int32_t i) {
    return code_of(item(data_.page_sizes, i));
}

const char* StdPPDInfo::GetPageSizeInfo(int32_t i, const char* key) {
    const PPDPageSize* p = item(data_.page_sizes, i);
    if (p == nullptr || key == nullptr)
        return "";
    const auto found = p->attributes.find(key);
    // An unknown page size, a null key, an absent key and a key with an empty value all look the
    // same to the caller.
    return found != p->attributes.end() ? found->second.c_str() : "";
}

// The region code is a field of its own beside the page size's code, so the two can differ.
const char* StdPPDInfo::GetPageRegionCode(int32_t i) {
    const PPDPageSize* p = item(data_.page_sizes, i);
    return p != nullptr ? p->region_code.c_str() : "";
}

int32_t StdPPDInfo::GetMediaTypeCount() {
    return count_of(data_.media_types);
}
int32_t StdPPDInfo::GetDefaultMediaType() {
    return data_.default_media_type;
}
const char* StdPPDInfo::GetMediaTypeName(int32_t i) {
    return name_of(item(data_.media_types, i));
}
// The name is matched against the stored option name, not the display text that GetMediaTypeText
// returns.
int32_t StdPPDInfo::FindMediaType(const char* name) {
    return find_named(data_.media_types, name);
}
const wchar_t* StdPPDInfo::GetMediaTypeText(int32_t i) {
    return text_of(item(data_.media_types, i));
}
const char* StdPPDInfo::GetMediaTypeCode(int32_t i) {
    return code_of(item(data_.media_types, i));
}

void StdPPDInfo::GetImageableArea(int32_t i, double* llx, double* lly, double* urx, double* ury) {
    const PPDPageSize* p = item(data_.page_sizes, i);
    // The braces zero all four numbers, which gives an unknown page size an empty area.
    const std::array<double, 4> area = p != nullptr ? p->imageable_area : std::array<double, 4>{};
    put(llx, area[0]);
    put(lly, area[1]);
    put(urx, area[2]);
    put(ury, area[3]);
}

void StdPPDInfo::GetPaperDimension(int32_t i, double* width, double* height) {
    const PPDPageSize* p = item(data_.page_sizes, i);
    // With four page sizes and a default of 1, index 9 reads size 1. The default goes through item
    // as well, so a default outside the list ends in the return below with width and height
    // untouched; a caller should set them beforehand.
    if (p == nullptr)
        p = item(data_.page_sizes, GetDefaultPageSize());
    if (p == nullptr)
        return;
    put(width, p->width);
    put(height, p->height);
}

// The margins are stored in the order left, bottom, right, top, the same order as the corners of
// the imageable area.
void StdPPDInfo::GetHWMargins(double* left, double* bottom, double* right, double* top) {
    put(left, data_.hw_margins[0]);
    put(bottom, data_.hw_margins[1]);
    put(right, data_.hw_margins[2]);
    put(top, data_.hw_margins[3]);
}

int32_t StdPPDInfo::GetOutputBinCount() {
    return count_of(data_.output_bins);
}
int32_t StdPPDInfo::GetDefaultOutputBin() {
    return data_.default_output_bin;
}
const char* StdPPDInfo::GetOutputBinName(int32_t i) {
    return name_of(item(data_.output_bins, i));
}
int32_t StdPPDInfo::FindOutputBin(const char* name) {
    return find_named(data_.output_bins, name);
}
const wchar_t* StdPPDInfo::GetOutputBinText(int32_t i) {
    return text_of(item(data_.output_bins, i));
}
const char* StdPPDInfo::GetOutputBinCode(int32_t i) {
    return code_of(item(data_.output_bins, i));
}

// PostScript that prints the group's only choice, None, and flushes it to the output; save and
// restore put the interpreter's memory back as it was.
const char* StdPPDInfo::GetFixedChoiceQuery() {
    return " save (None) = flush restore ";
}

const char* StdPPDInfo::GetCollateCode(bool collate) {
    return collate ? " <</Collate true >> setpagedevice " : " <</Collate false>> setpagedevice ";
}

// Fetches the device's Collate boolean, which ifelse uses up to choose the word True or False; the
// = operator prints the word and flush sends it off.
const char* StdPPDInfo::GetCollateQuery() {
    return " currentpagedevice /Collate get { (True) } { (False) } ifelse = flush ";
}

int32_t StdPPDInfo::GetStapleLocationCount() {
    return count_of(data_.staple_locations);
}

int32_t StdPPDInfo::GetStapleLocationValue(int32_t i) {
    // Only the range matters here: with two locations, 0 and 1 give -1, while 2 gives 3, the same
    // value as the fixed choice None.
    return item(data_.staple_locations, i) != nullptr ? -1 : 3;
}

const char* StdPPDInfo::GetStapleLocationName(int32_t i) {
    return name_of(item(data_.staple_locations, i));
}
const wchar_t* StdPPDInfo::GetStapleLocationText(int32_t i) {
    return text_of(item(data_.staple_locations, i));
}
const char* StdPPDInfo::GetStapleLocationCode(int32_t i) {
    return code_of(item(data_.staple_locations, i));
}
