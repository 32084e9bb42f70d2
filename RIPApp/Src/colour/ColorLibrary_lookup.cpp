// The lookup of a spot colour by name across the library files for a paper
// type, and the table of its device values per tint level.
#include "colour/ColorLibrary.h"

#include "ColorLibraryFile_private.h"
#include "SpotColorNames_private.h"
#include "colour/ColorLibraryFolder.h"
#include "colour/icc/BradfordLab.h"
#include "colour/icc/CIELab.h"
#include "colour/icc/CieStandards.h"
#include "colour/icc/ViewCond.h"
#include "foundation/StringConversion.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"

namespace {

constexpr uint32_t transform_failed_text = 184;

// Paper types by the word a library's file name holds, tried in this order.
struct PaperName {
    const wchar_t* in_file_name;
    const wchar_t* paper_type;
};
// The two spellings can differ: SuperWhite in a file name gives the type Superwhite, and
// LoadCustomColor compares that one exactly.
constexpr PaperName paper_names[] = {
    {L"Commercial", L"Commercial"},   {L"SuperWhite", L"Superwhite"},
    {L"Publication", L"Publication"}, {L"Bond", L"Bond"},
    {L"DUDCover", L"DUDCover"},
};

// A 16-bit Lab component held to the range of its encoding.
uint16_t encoded(double v) {
    // The cast cuts off the fraction, so the callers add 0.5 to round.
    return uint16_t(clamp_value(v, 0, 65535));
}

// Each tint's Lab, measured against the colour's paper, adapted to D50 with
// the paper as its white, encoded in 16 bits and passed through the transform.
void fill_device_table(const CustomColor& color, ColorTransform* transform,
                       SpotDeviceTable& table) {
    const ViewCond d50(cie_illuminant_d50(), cie_observer_2());
    const Coord3 white = d50.white();
    const CIELab measured(white);
    const CustomColor::LabEntry& paper = color.lab[CustomColor::paper];
    // The entries are stored times 100. This reads the paper directly, so FillMissingValues must
    // have run on the colour.
    const Coord3 paper_xyz =
        measured.to_xyz(Coord3(paper[0] * 0.01, paper[1] * 0.01, paper[2] * 0.01));
    const BradfordLab adapted(white, paper_xyz);

    for (int t = 0; t < CustomColor::tint_levels; ++t) {
        CustomColor::Lab tint = {};
        color.GetTint(t, tint);
        const Coord3 lab = adapted.to_lab(measured.to_xyz(Coord3(tint[0], tint[1], tint[2])));
        // L of 100 becomes 65280, and a or b of 0 becomes 32768. At 128 a or b would give 65536,
        // which the clamp holds to 65535. The fourth value is unused by Lab and starts at 0.
        std::array<uint16_t, 4> values = {encoded(lab.x * 652.8 + 0.5),
                                          encoded((lab.y + 128) * 256 + 0.5),
                                          encoded((lab.z + 128) * 256 + 0.5), 0};
        // The values are converted in place. Without a transform the encoded Lab itself goes into
        // the table.
        if (transform != nullptr && !transform->transform(values, values))
            throw osl_runtime_error(L"ColorLibrary::LoadCustomColor " +
                                    get_text(transform_failed_text));
        // Rounds 16 bits to 8, as 65535 is 255 * 257: 65535 gives 255 and 32768 gives 128. The sum
        // is wider than 16 bits, so adding 128 cannot wrap.
        for (size_t i = 0; i < values.size(); ++i)
            table[4 * size_t(t) + i] = uint8_t((values[i] + 128u) / 257u);
    }
}

} // namespace

// True only for a locked library whose name holds the marker word. On false paper_type keeps its
// old value, while uncoated may already be set.
bool get_library_paper_type(const std::wstring& file_name, std::wstring& paper_type,
                            bool& uncoated) {
    uncoated = false;
    if (file_name.find(L"PANTONE") == std::wstring::npos)
        return false;
    // The search begins at the second character, so the word at the very start of a name does not
    // count.
    uncoated = file_name.find(L"Uncoated", 1) != std::wstring::npos;
    std::string path;
    get_color_library_path(file_name, path);
    const auto header = color_library_file::read_header(path);
    if (!header || !color_library_file::is_locked(*header))
        return false;
    // Stays empty when no word matches; the library then serves only a request with an empty paper
    // type.
    paper_type.clear();
    for (const PaperName& paper : paper_names)
        if (file_name.find(paper.in_file_name) != std::wstring::npos) {
            paper_type = paper.paper_type;
            break;
        }
    return true;
}

bool ColorLibrary::LoadIndex(const std::wstring& file_name) {
    // Cleared before the read, so after a failed load the index is empty, while the header keeps
    // its former content.
    index_.clear();
    std::string path;
    get_color_library_path(file_name, path);
    std::optional<color_library_file::Contents> contents = color_library_file::read_contents(path);
    if (!contents)
        return false;
    header = std::move(contents->header);
    index_.reserve(contents->records.size());
    // Counted up before use, so the first entry gets 1, as read_record expects.
    int32_t number = 0;
    for (color_library_file::Record& record : contents->records)
        index_.push_back({std::move(record.short_name), ++number, record.display});
    return true;
}

// Scans in file order and stops at the first name not below the wanted one, so the records must be
// sorted by spot_names::compare. Looking for B among A and C stops at C and gives -1. Of equal
// names the first record is returned.
int32_t ColorLibrary::FindInIndex(std::string_view short_name) const {
    for (const IndexEntry& entry : index_) {
        const int order = spot_names::compare(entry.short_name, short_name);
        if (order >= 0)
            return order == 0 ? entry.record : -1;
    }
    return -1;
}

// Strips the affixes and looks up what is left: "P 100 C" with prefix "P " and suffix " C"
// searches for "100". The suffix is tested on the rest after the prefix, so the two cannot
// overlap. An empty prefix matches nothing, an empty suffix leaves the rest whole.
int32_t ColorLibrary::MatchAffixes(std::string_view wanted, std::string_view prefix,
                                   std::string_view suffix) const {
    if (prefix.empty() || !spot_names::starts_with(wanted, prefix))
        return -1;
    std::string_view rest = wanted.substr(prefix.size());
    if (!suffix.empty()) {
        if (!spot_names::ends_with(rest, suffix))
            return -1;
        rest.remove_suffix(suffix.size());
    }
    return FindInIndex(rest);
}

int32_t ColorLibrary::LookupColor(std::string_view wanted, bool use_extra,
                                  std::string_view extra_suffix) const {
    // No colour's full name is longer.
    if (wanted.size() > CustomColor::longest_name)
        return -1;
    if (!use_extra && header.prefix1.empty() && header.suffix1.empty())
        return FindInIndex(wanted);
    for (const std::string* prefix : {&header.prefix1, &header.prefix2, &header.prefix3}) {
        if (prefix->empty())
            continue;
        // No suffix is tried first, so a short name that itself ends like a suffix wins: "P 100 C"
        // is searched as "100 C" before "100". Empty suffixes merely repeat that first search.
        for (std::string_view suffix :
             {std::string_view(), std::string_view(header.suffix1),
              std::string_view(header.suffix2), use_extra ? extra_suffix : std::string_view()}) {
            const int32_t record = MatchAffixes(wanted, *prefix, suffix);
            if (record >= 0)
                return record;
        }
    }
    return -1;
}

// Opens the file again but takes the affixes from the header in memory, so LoadIndex must have
// loaded this same file. On false the colour is untouched.
bool ColorLibrary::ReadRecord(const std::wstring& file_name, CustomColor& color,
                              int32_t record) const {
    std::string path;
    get_color_library_path(file_name, path);
    const std::optional<color_library_file::Record> read =
        color_library_file::read_record(path, record);
    if (!read)
        return false;
    color_library_file::fill_color(*read, header, color);
    return true;
}

bool ColorLibrary::LoadCustomColor(const std::wstring& color_name, const std::wstring& paper_type,
                                   ColorTransform* transform, std::unique_ptr<CustomColor>& color,
                                   std::unique_ptr<SpotDeviceTable>& table) {
    std::vector<std::wstring> files;
    // Listing without a base folder also points the process-wide libraries folder at the program's
    // own, which the lookups below then use.
    list_color_libraries(files);
    const std::string wanted = narrow(color_name);

    std::unique_ptr<ColorLibrary> library;
    const std::wstring* file = nullptr;
    int32_t record = -1;
    for (const std::wstring& candidate : files) {
        auto tried = std::make_unique<ColorLibrary>();
        std::wstring library_paper;
        bool uncoated = false;
        const bool for_one_paper = get_library_paper_type(candidate, library_paper, uncoated);
        // A library made for one paper is skipped when the paper differs; the others are tried for
        // every paper type.
        if (for_one_paper && library_paper != paper_type)
            continue;
        // The result can be ignored: after a failed load the index is empty and the lookup finds
        // nothing.
        tried->LoadIndex(candidate);
        // The first library in listing order that has the colour wins. Only a library for one
        // paper also accepts the extra suffix.
        record = tried->LookupColor(wanted, for_one_paper, uncoated ? " U" : " C");
        if (record >= 0) {
            library = std::move(tried);
            file = &candidate;
            break;
        }
    }
    if (!library)
        return false;

    auto found = std::make_unique<CustomColor>();
    if (!library->ReadRecord(*file, *found, record))
        return false;
    library.reset();

    // The outputs change only from here on, so a false return leaves both alone. If the transform
    // fails, the exception leaves them set, with the table filled only up to the failing tint.
    color = std::move(found);
    table = std::make_unique<SpotDeviceTable>();
    // Must come before fill_device_table, or an unset paper entry would enter the adaptation as if
    // it were a measurement.
    color->FillMissingValues();
    color->BuildTintTable();
    fill_device_table(*color, transform, *table);
    return true;
}
