/*
 * Keeps a library's colours in a vector and moves them to and from library files. Adding, finding
 * and removing share one linear walk to the first colour not lower than the name, followed by a
 * test for equality at that place. The walk relies on name order: AddColor keeps it, while Load
 * takes the order of the file as it is.
 */
#include "colour/ColorLibrary.h"

#include "ColorLibraryFile_private.h"
#include "SpotColorNames_private.h"
#include "colour/ColorLibraryFolder.h"
#include "foundation/StringConversion.h"

#include <unistd.h>

ColorLibrary::ColorLibrary() = default;

ColorLibrary::~ColorLibrary() = default;

bool ColorLibrary::Clear() {
    colors_.clear();
    index_.clear();
    // The whole header is replaced next, so the flag has to be carried across.
    const bool locked = header.locked;
    header = ColorLibraryHeader();
    header.locked = locked;
    return true;
}

bool ColorLibrary::Load(const std::wstring& file_name) {
    std::string path;
    get_color_library_path(file_name, path);
    std::optional<color_library_file::Contents> contents = color_library_file::read_contents(path);
    if (!contents)
        return false;
    // Reached only after a successful read, so a failed load keeps the old colours. The header
    // must be set before the loop, because fill_color builds full names from its prefix1 and
    // suffix1.
    Clear();
    header = std::move(contents->header);
    colors_.reserve(contents->records.size());
    for (const color_library_file::Record& record : contents->records)
        color_library_file::fill_color(record, header, colors_.emplace_back());
    return true;
}

bool ColorLibrary::Save(const std::wstring& file_name) {
    // Encoding narrows the count to 16 signed bits: 32768 would be stored as -32768 and read back
    // as no colours.
    if (colors_.size() > most_colors)
        return false;
    std::string path;
    get_color_library_path(file_name, path);
    return color_library_file::write_in_place(
        path, color_library_file::encode(header, narrow(file_name), colors_));
}

bool ColorLibrary::SaveAs(const std::wstring& file_name) {
    std::string path;
    get_color_library_path(file_name, path);
    // Save opens only an existing file, so the folder and the file have to be there first.
    if (!make_color_libraries_folder() || !color_library_file::create_if_missing(path))
        return false;
    set_last_color_library(file_name);
    return Save(file_name);
}

bool ColorLibrary::RemoveFile(const std::wstring& file_name) {
    std::string path;
    get_color_library_path(file_name, path);
    return ::unlink(path.c_str()) == 0;
}

// Among A, C and E, both B and C give 1, and F gives 3, the size. Callers must therefore test for
// the end before they read the colour.
size_t ColorLibrary::lower_bound(std::string_view name) const {
    size_t i = 0;
    while (i < colors_.size() && spot_names::compare(colors_[i].name(), name) < 0)
        ++i;
    return i;
}

bool ColorLibrary::AddColor(const CustomColor& color) {
    CustomColor added(color);
    added.set_short_name(color.name());
    const size_t i = lower_bound(added.name());
    if (i < colors_.size() && spot_names::compare(colors_[i].name(), added.name()) == 0)
        colors_[i] = std::move(added);
    else
        colors_.insert(colors_.begin() + std::ptrdiff_t(i), std::move(added));
    return true;
}

uint16_t ColorLibrary::FindColor(std::string_view name) const {
    const size_t i = lower_bound(name);
    // Position 0xFFFF is ruled out because it could not be told from not_found.
    if (i < colors_.size() && i < not_found && spot_names::compare(colors_[i].name(), name) == 0)
        return uint16_t(i);
    return not_found;
}

bool ColorLibrary::RemoveColor(std::string_view name) {
    const size_t i = lower_bound(name);
    if (i == colors_.size() || spot_names::compare(colors_[i].name(), name) != 0)
        return false;
    colors_.erase(colors_.begin() + std::ptrdiff_t(i));
    return true;
}
