// The version block of a program file: read from programs the build made
// with it, missing from those without, and never read past a damaged file.

#include "ProgramVersion.h"

#include "support/FileContents.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>
#include <functional>
#include <vector>

namespace {

using mendrel::ProgramVersion;

// Reads version blocks from real programs through get_file_version, and from a small ELF image in
// memory through read_version_block. The image is read whole, then cut short or given one bad
// field. The callback that serves its bytes fails the test when it is asked for any beyond the
// stated length, so a wrong answer and a read outside the file are both caught.
TEST(ProgramVersion, ProgramsOfTheBuildCarryTheirVersionAndPressModel) {
    struct Case {
        const char* program;
        std::array<uint16_t, 4> parts;
        const char* model;
    };
    const Case cases[] = {
        {STAND_IN_3_1_0_DUD11X0, {3, 1, 0, 12}, "DUD11x0"},
        {STAND_IN_3_1_1_REDORUDAR12, {3, 1, 1, 0}, "RedoRudar12"},
        {SERVER_PROGRAM, {SERVER_VERSION}, SERVER_PRESS_MODEL},
    };
    for (const Case& c : cases) {
        const auto version = mendrel::get_file_version(c.program);
        ASSERT_TRUE(version) << c.program;
        EXPECT_EQ(version->parts, c.parts) << c.program;
        EXPECT_EQ(version->press_model, c.model) << c.program;
    }
}

TEST(ProgramVersion, FilesWithoutAVersionBlockHaveNone) {
    test_support::TempFolder temp;
    // Longer than the 64 bytes of an ELF header, so the file is turned down for its content and
    // not its length.
    test_support::write_file(temp / "text", std::string(200, 'x'));
    for (const std::string& file : {std::string("/proc/self/exe"), (temp / "text").string(),
                                    (temp / "missing").string(), temp.path().string()})
        EXPECT_FALSE(mendrel::get_file_version(file)) << file;
}

// A small ELF file of one note section holding a version note for 3.1.0.12
// and a model note for "DUD11x0", with the section headers at its end.
struct TinyElf {
    // The ELF header fills the first 64 bytes. A note takes 28: 12 of header, 8 of name and 8 of
    // data. The two notes end at 120, where the section headers start; the first stays zero and
    // the second, at 184, describes the notes. The image is 248 bytes in all.
    static constexpr size_t notes = 64;
    static constexpr size_t version_note = notes;
    static constexpr size_t model_note = notes + 28;
    static constexpr size_t sections = notes + 56;
    static constexpr size_t note_header = sections + 64;

    TinyElf() : bytes(sections + 2 * 64, 0) {
        // The literal is split because E is a hex digit and would be drawn into the escape.
        std::memcpy(&bytes[0],
                    "\x7f"
                    "ELF\x02\x01\x01",
                    7);
        put64(0x28, sections);
        put16(0x3a, 64);
        put16(0x3c, 2);
        put_note(version_note, 8, 1);
        // Each word holds two parts, the higher half first: 0x00030001 is 3 and 1, and 0x0000000c
        // is 0 and 12.
        put32(version_note + 20, 0x00030001);
        put32(version_note + 24, 0x0000000c);
        put_note(model_note, 8, 2);
        std::memcpy(&bytes[model_note + 20], "DUD11x0", 8);
        put32(note_header + 4, 7);
        put64(note_header + 0x18, notes);
        put64(note_header + 0x20, 56);
    }
    void put16(size_t at, uint16_t v) { std::memcpy(&bytes[at], &v, 2); }
    void put32(size_t at, uint32_t v) { std::memcpy(&bytes[at], &v, 4); }
    void put64(size_t at, uint64_t v) { std::memcpy(&bytes[at], &v, 8); }
    // The name size of 8 counts the closing zero and is a multiple of 4, so no padding follows and
    // the data starts 20 bytes in.
    void put_note(size_t at, uint32_t desc_size, uint32_t type) {
        put32(at, 8);
        put32(at + 4, desc_size);
        put32(at + 8, type);
        std::memcpy(&bytes[at + 12], "Varonyx", 8);
    }

    std::optional<ProgramVersion> read(size_t length) const {
        return mendrel::read_version_block(length, [&](uint64_t offset, std::span<uint8_t> out) {
            // The offset is tested first and then subtracted, so a huge one cannot wrap as it
            // could in a sum.
            if (offset > length || out.size() > length - offset) {
                ADD_FAILURE() << "read past the file: " << out.size() << " bytes at " << offset;
            }
            if (offset > bytes.size() || out.size() > bytes.size() - offset)
                return false;
            std::memcpy(out.data(), &bytes[offset], out.size());
            return true;
        });
    }
    std::optional<ProgramVersion> read() const { return read(bytes.size()); }

    std::vector<uint8_t> bytes;
};

TEST(ProgramVersion, ATinyElfFileReadsWholeAndNotAtAnyShorterLength) {
    const TinyElf elf;
    const auto whole = elf.read();
    ASSERT_TRUE(whole);
    EXPECT_EQ(whole->parts, (std::array<uint16_t, 4>{3, 1, 0, 12}));
    EXPECT_EQ(whole->press_model, "DUD11x0");
    // The section headers end the file, so a cut of a single byte, to 247, already damages the one
    // for the notes.
    for (size_t length = 0; length < elf.bytes.size(); ++length)
        EXPECT_FALSE(elf.read(length)) << "cut at " << length;
}

TEST(ProgramVersion, DamagedFieldsGiveNoVersionOrNoModel) {
    struct Case {
        const char* name;
        std::function<void(TinyElf&)> damage;
        bool version;
        const char* model;
    };
    using E = TinyElf;
    // Some values wrap in a plain sum: a table at 2^64 - 9 plus its 128 bytes comes to 119, a note
    // section of 2^64 - 1 bytes from 64 ends at 63, and a data size of 0xfffffffd rounded up to a
    // multiple of 4 in 32 bits is 0. Damage to the model note alone keeps the version; without its
    // zero, the model is all eight bytes.
    const Case cases[] = {
        {"ThirtyTwoBitClass", [](E& e) { e.bytes[4] = 1; }, false, ""},
        {"BigEndian", [](E& e) { e.bytes[5] = 2; }, false, ""},
        {"NoMagic", [](E& e) { e.bytes[1] = 'e'; }, false, ""},
        {"SectionTableBeyondTheFile", [](E& e) { e.put64(0x28, ~uint64_t{0} - 8); }, false, ""},
        {"SectionCountBeyondTheFile", [](E& e) { e.put16(0x3c, 0xffff); }, false, ""},
        {"ShortSectionEntries", [](E& e) { e.put16(0x3a, 32); }, false, ""},
        {"NoteSectionBeyondTheFile", [](E& e) { e.put64(E::note_header + 0x18, 1u << 20); }, false,
         ""},
        {"NoteSectionSizeWraps", [](E& e) { e.put64(E::note_header + 0x20, ~uint64_t{0}); }, false,
         ""},
        {"NotANoteSection", [](E& e) { e.put32(E::note_header + 4, 1); }, false, ""},
        {"NameSizeBeyondTheSection", [](E& e) { e.put32(E::version_note, 0xffffffff); }, false, ""},
        {"DescSizeBeyondTheSection", [](E& e) { e.put32(E::version_note + 4, 0xfffffffd); }, false,
         ""},
        {"AnotherOwner", [](E& e) { e.bytes[E::version_note + 18] = 'z'; }, false, ""},
        {"VersionOfFourBytes", [](E& e) { e.put32(E::version_note + 4, 4); }, false, ""},
        {"ModelNoteCutOff", [](E& e) { e.put64(E::note_header + 0x20, 28); }, true, ""},
        {"ModelWithoutItsZero", [](E& e) { e.bytes[E::model_note + 27] = 'X'; }, true, "DUD11x0X"},
        {"ModelDescBeyondTheSection", [](E& e) { e.put32(E::model_note + 4, 9); }, true, ""},
    };
    for (const Case& c : cases) {
        TinyElf elf;
        c.damage(elf);
        const auto version = elf.read();
        EXPECT_EQ(version.has_value(), c.version) << c.name;
        if (version) {
            EXPECT_EQ(version->press_model, c.model) << c.name;
        }
    }
}

} // namespace
