#pragma once
// For the spot-colour library tests: a program folder of the test's own with
// its libraries folder ("Color/Libraries" beside it), already listed so that
// the library operations use it, and library file bytes written field by
// field from the file's layout.

#include "GoldenBytes.h"
#include "colour/ColorLibraryFolder.h"
#include "colour/CustomColor.h"
#include "support/ScopedEnvironment.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <string>

namespace colour_test {

class SpotLibraryFolder : public ::testing::Test {
protected:
    SpotLibraryFolder() : home_("VARONYX_HOME", (root_ / "bin").c_str()) {
        std::filesystem::create_directories(root_ / "bin");
        std::filesystem::create_directories(libraries());
        std::vector<std::wstring> names;
        list_color_libraries(names);
    }

    std::filesystem::path libraries() const { return root_ / "Color" / "Libraries"; }
    const std::filesystem::path& root() const { return root_.path(); }

    static void write(const std::filesystem::path& path, const Bytes& bytes) {
        std::ofstream(path, std::ios::binary)
            .write(reinterpret_cast<const char*>(bytes.data()), std::streamsize(bytes.size()));
    }
    static Bytes read(const std::filesystem::path& path) {
        std::ifstream in(path, std::ios::binary);
        return Bytes(std::istreambuf_iterator<char>(in), {});
    }
    void write_library(const std::string& name, const Bytes& bytes) const {
        write(libraries() / name, bytes);
    }
    Bytes read_library(const std::string& name) const { return read(libraries() / name); }

private:
    test_support::TempFolder root_;
    test_support::ScopedEnvironment home_;
};

// A text in a slot of the given width: its length byte, the characters, zeros.
inline ByteBuilder& slot(ByteBuilder& b, const std::string& text, size_t width) {
    return b.u8(uint8_t(text.size())).text(text).zeros(width - 1 - text.size());
}

struct LibraryHeaderFields {
    std::string file_name;
    std::string prefix1, prefix2, prefix3;
    std::string suffix1, suffix2;
    std::string description, notice;
    uint16_t count = 0;
    uint16_t locked = 0;
};

// The 1024-byte header: magic, zero, the texts, count, locked flag, zeros.
inline Bytes library_header(const LibraryHeaderFields& f) {
    ByteBuilder b;
    b.u8(0x67).u8(0xA3).u8(0x91).u8(0xE8).u32(0);
    slot(b, f.file_name, 48);
    slot(b, f.prefix1, 24);
    slot(b, f.prefix2, 24);
    slot(b, f.prefix3, 24);
    slot(b, f.suffix1, 16);
    slot(b, f.suffix2, 16);
    slot(b, f.description, 128);
    slot(b, f.notice, 256);
    return b.u16(f.count).u16(f.locked).zeros(476);
}

using LabRecord = std::array<std::array<int16_t, 3>, CustomColor::entry_count>;

// A 96-byte record: short name, R, G, B, zero, the five Lab entries each
// followed by two zero bytes, then 00 01 01 00.
inline Bytes library_record(const std::string& short_name, std::array<uint8_t, 3> rgb,
                            const LabRecord& lab) {
    ByteBuilder b;
    slot(b, short_name, 48).u8(rgb[0]).u8(rgb[1]).u8(rgb[2]).u8(0);
    for (const auto& entry : lab)
        b.u16(uint16_t(entry[0])).u16(uint16_t(entry[1])).u16(uint16_t(entry[2])).u16(0);
    return b.u8(0).u8(1).u8(1).u8(0);
}

inline Bytes joined(std::initializer_list<Bytes> parts) {
    Bytes all;
    for (const Bytes& p : parts)
        all.insert(all.end(), p.begin(), p.end());
    return all;
}

} // namespace colour_test
