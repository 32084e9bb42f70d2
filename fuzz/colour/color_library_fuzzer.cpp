// Any input either loads as a spot-colour library or is refused, without
// reading past its end; what loads saves and loads back the same, and can be
// looked up. The same bytes as an exchange text import colours whose values
// stay in their ranges, and a complete import exports and imports back alike.
#include "colour/ColorLibrary.h"
#include "colour/ColorLibraryFolder.h"

#include "foundation/StringConversion.h"
#include "platform/Unicode.h"
#include "support/ScratchFolder.h"

#include <cstdlib>
#include <filesystem>

namespace {

// Made on the first call and shared by every later input of the process, so each run overwrites
// the files of the one before.
const fuzz_support::ScratchFolder& scratch() {
    static const fuzz_support::ScratchFolder folder("color-library-fuzz");
    return folder;
}

// The program folder lies in the scratch folder, its libraries beside it.
std::string libraries_folder() {
    // The lambda runs once, on the first call. library_file calls this before it uses
    // ColorLibrary, so the folders and VARONYX_HOME are in place by the first lookup.
    static const std::string folder = [] {
        std::filesystem::create_directories(scratch().file("bin"));
        std::filesystem::create_directories(scratch().file("Color/Libraries"));
        setenv("VARONYX_HOME", scratch().file("bin").c_str(), 1);
        return scratch().file("Color/Libraries");
    }();
    return folder;
}

// Unlike assert, the trap stays in builds that define NDEBUG.
void check(bool condition) {
    if (!condition)
        __builtin_trap();
}

// Order counts: colours are compared index by index. The sizes are compared first, so that k is
// valid in both lists. Tint tables are not compared.
bool same_colors(const ColorLibrary& a, const ColorLibrary& b) {
    if (a.colors().size() != b.colors().size())
        return false;
    for (size_t k = 0; k < a.colors().size(); ++k) {
        const CustomColor& x = a.colors()[k];
        const CustomColor& y = b.colors()[k];
        if (x.name() != y.name() || x.short_name() != y.short_name() || x.display != y.display ||
            x.lab != y.lab)
            return false;
    }
    return true;
}

void library_file(const uint8_t* data, size_t size) {
    fuzz_support::write_scratch(libraries_folder() + "/PANTONE Commercial", data, size);
    std::vector<std::wstring> names;
    // The names are not looked at; the call makes the folder listing read the arbitrary file too.
    list_color_libraries(names);
    ColorLibrary library;
    if (!library.Load(L"PANTONE Commercial"))
        return;
    // A library that loads has at least 1024 bytes and 96 more for each colour: 1216 bytes allow
    // (1216 - 1024) / 96 = 2 colours. The size test comes first because the unsigned subtraction
    // would wrap below 1024.
    check(size >= 1024 && library.colors().size() <= (size - 1024) / 96);
    for (const CustomColor& c : library.colors())
        check(c.name().size() <= CustomColor::longest_name &&
              c.short_name().size() <= CustomColor::longest_short_name && !c.has_tint_table());

    ColorLibrary copy;
    check(library.SaveAs(L"Copy") && copy.Load(L"Copy") && same_colors(library, copy));
    check(copy.header.prefix1 == library.header.prefix1 &&
          copy.header.notice == library.header.notice &&
          copy.header.locked == library.header.locked);

    if (library.colors().empty())
        return;
    std::unique_ptr<CustomColor> color;
    std::unique_ptr<SpotDeviceTable> table;
    // A refusal is accepted here. On success the colour must carry a tint table, which the colours
    // of a loaded library must not.
    if (ColorLibrary::LoadCustomColor(widen(library.colors()[0].name()), L"Commercial", nullptr,
                                      color, table))
        check(color->has_tint_table() && table != nullptr && !color->IsIncomplete());
}

void exchange_text(const uint8_t* data, size_t size) {
    const std::string path = scratch().file("import.txt");
    fuzz_support::write_scratch(path, data, size);
    ColorLibrary library;
    // The result is ignored on purpose of the checks below: colours kept from a refused import
    // must be in range too.
    library.ImportText(platform::from_utf8(path));
    bool complete = true;
    for (const CustomColor& c : library.colors()) {
        check(c.name().size() <= 31);
        for (const CustomColor::LabEntry& entry : c.lab) {
            check(entry[0] == CustomColor::unset || (entry[0] >= 0 && entry[0] <= 10000));
            for (int ab : {entry[1], entry[2]})
                check(ab == CustomColor::unset || (ab >= -12000 && ab <= 12000));
        }
        // An empty name counts as 0, so it fails the printable ASCII test just as a first byte of
        // 0x80 does; one such colour rules out the round trip for the whole import.
        const auto first = c.name().empty() ? 0 : static_cast<unsigned char>(c.name()[0]);
        complete = complete && !c.IsIncomplete() && first >= 0x20 && first < 0x7F;
    }
    if (!complete || library.colors().empty())
        return;
    const std::string exported = scratch().file("export.txt");
    ColorLibrary back;
    check(library.ExportText(platform::from_utf8(exported)) &&
          back.ImportText(platform::from_utf8(exported)));
    // Equal sizes make the index below valid in both lists. Only the Lab values are compared, not
    // the names.
    check(back.colors().size() == library.colors().size());
    for (size_t k = 0; k < back.colors().size(); ++k)
        check(back.colors()[k].lab == library.colors()[k].lab);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    library_file(data, size);
    exchange_text(data, size);
    return 0;
}
