#pragma once
// A spot-colour library: its header texts, its colours in case-blind name
// order (file order after Load), and the name index the lookup searches.
//
// Library files live in the libraries folder (ColorLibraryFolder.h) and are
// named by their file name in it; the text exchange takes full paths. Names
// and texts are narrow strings in the system's code page; names compare with
// ASCII letters folded and other bytes by value. Nothing here throws except
// LoadCustomColor when its transform fails. A library object is used by one
// thread; the lookup makes its own.

#include "colour/ColorTransform.h"
#include "colour/CustomColor.h"

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

// The texts of a library file's header, each held to its slot.
struct ColorLibraryHeader {
    static constexpr size_t longest_prefix = 23;
    static constexpr size_t longest_suffix = 15;
    static constexpr size_t longest_file_name = 47;
    static constexpr size_t longest_description = 127;
    static constexpr size_t longest_notice = 255;

    std::string file_name; // as saved in the file
    std::string prefix1;   // begins every full colour name
    std::string prefix2;   // further spellings the lookup accepts
    std::string prefix3;
    std::string suffix1; // ends every full colour name
    std::string suffix2;
    std::string description;
    std::string notice;
    // Read-only for the dialogs; the lookup gives a paper type only to
    // locked libraries.
    bool locked = false;
};

// Device values of a spot colour per tint level: four bytes for level t at 4t.
using SpotDeviceTable = std::array<uint8_t, 4 * CustomColor::tint_levels>;

class ColorLibrary {
public:
    static constexpr uint16_t not_found = 0xFFFF;
    // A library file holds at most this many colours: its count is signed.
    static constexpr size_t most_colors = 32767;

    // Empty and unlocked.
    ColorLibrary();
    virtual ~ColorLibrary();

    // Empties the colours, the index and every text; the locked flag stays.
    // Always true.
    bool Clear();

    // Reads the file; false when it cannot be opened or lacks the header,
    // and the library is then unchanged. Records the file does not wholly
    // hold are not loaded.
    bool Load(const std::wstring& file_name);
    // Writes the header (with file_name as its file name) and every colour
    // over the existing file, in place: records of a longer old list stay
    // after the new last one. False when the file does not exist, holds more
    // colours than a file can count, or any write fails.
    bool Save(const std::wstring& file_name);
    // Creates the file when it is missing, records it as the last library
    // used, then saves.
    bool SaveAs(const std::wstring& file_name);
    static bool RemoveFile(const std::wstring& file_name);

    // Adds a copy of color whose short name is its full name (cut to 47
    // characters), in name order; a colour of the same name is replaced.
    // Always true.
    bool AddColor(const CustomColor& color);
    // The index of the colour of that name, or not_found.
    uint16_t FindColor(std::string_view name) const;
    bool RemoveColor(std::string_view name);
    const std::vector<CustomColor>& colors() const { return colors_; }

    // The tab-separated exchange form at a full path. Export writes one line
    // per colour; false when the file cannot be written whole. Import adds
    // the colours of the file until a line it cannot take; false when it
    // cannot open the file, or stops before adding any colour.
    bool ExportText(const std::wstring& path) const;
    bool ImportText(const std::wstring& path);

    // Looks the named spot colour up in every library of the libraries folder
    // for the paper type and gives the colour, with its tint table, and the
    // device values of every tint level through transform (none: the 16-bit
    // Lab bytes). False when no library holds it; the outputs are then left
    // alone. A failing transform throws osl_runtime_error after the outputs
    // are set.
    static bool LoadCustomColor(const std::wstring& color_name, const std::wstring& paper_type,
                                ColorTransform* transform, std::unique_ptr<CustomColor>& color,
                                std::unique_ptr<SpotDeviceTable>& table);

    // The lookup's steps. LoadIndex reads the header and the short names
    // (false as Load); the searches answer a 1-based record number or -1.
    bool LoadIndex(const std::wstring& file_name);
    int32_t LookupColor(std::string_view wanted, bool use_extra,
                        std::string_view extra_suffix) const;
    int32_t FindInIndex(std::string_view short_name) const;
    int32_t MatchAffixes(std::string_view wanted, std::string_view prefix,
                         std::string_view suffix) const;
    // Fills color from record number record; false when the file does not
    // hold that whole record.
    bool ReadRecord(const std::wstring& file_name, CustomColor& color, int32_t record) const;

    ColorLibraryHeader header;

private:
    struct IndexEntry {
        std::string short_name;
        int32_t record = 0;
        std::array<uint8_t, 3> display = {};
    };

    // Where the case-blind walk over the name-ordered colours stops: the
    // position of the first colour that does not compare lower than name.
    size_t lower_bound(std::string_view name) const;

    std::vector<CustomColor> colors_;
    std::vector<IndexEntry> index_;
};

// Whether the library file may be searched for one paper type only: true for
// a locked file whose name holds "PANTONE"; paper_type then names the paper
// its name gives ("" for none), and uncoated tells whether it is uncoated.
bool get_library_paper_type(const std::wstring& file_name, std::wstring& paper_type,
                            bool& uncoated);
