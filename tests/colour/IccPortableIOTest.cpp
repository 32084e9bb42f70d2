/*
 * Checks how iccPortableIO opens, edits and writes profile files, mostly by comparing bytes and
 * offsets on disk. A profile here is a 128-byte header, a big-endian tag count at 128, 12-byte
 * table entries from 132, and then the tag data, padded to four bytes. Tests build a file or write
 * one through the class, then read it back through a second object or straight from its bytes.
 * Writing goes to a file with ".tmp" added to the target's name, and the target changes only when
 * commit succeeds.
 */
#include "colour/icc/iccPortableIO.h"

#include "GoldenBytes.h"
#include "ProfileFiles.h"
#include "colour/icc/iccHeader.h"
#include "colour/icc/iccMD5.h"
#include "colour/icc/iccSignature.h"
#include "support/FileSizeLimit.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <cstring>

using namespace colour_test;

namespace {

constexpr uint32_t a2b0 = icc_signature("A2B0");
constexpr uint32_t a2b1 = icc_signature("A2B1");
constexpr uint32_t desc = icc_signature("desc");
constexpr uint32_t cprt = icc_signature("cprt");

// The parentheses matter: braces would make a block of the two bytes n and fill. Each tag in a
// test gets its own fill, so that data handed out under the wrong signature shows.
Bytes text_of(size_t n, uint8_t fill) {
    return Bytes(n, fill);
}

// The array reference takes only literals of four characters and their NUL, which is the length of
// a signature.
bool put(iccProfileIO& io, const char (&signature)[5], const Bytes& data) {
    return io.put_tag_data(icc_signature(signature), data.data(), uint32_t(data.size()));
}

// Offset in the file of a tag, from its table entry.
uint32_t offset_of(const Bytes& file, uint32_t signature) {
    const uint32_t n = u32_at(file, 128);
    for (uint32_t k = 0; k < n; ++k)
        if (u32_at(file, 132 + 12 * k) == signature)
            return u32_at(file, 132 + 12 * k + 4);
    return 0;
}

// GoogleTest makes a new fixture object for each test, so each has its own folder and the file
// names can be reused.
class IccPortableIOTest : public ::testing::Test {
protected:
    std::string path(const char* name) const { return (folder / name).string(); }

    // Writes the tags, in order, into a new profile of the header.
    Bytes written(const Bytes& header, const std::vector<std::pair<const char*, Bytes>>& tags) {
        // The checks are EXPECT because ASSERT returns without a value, which does not compile in
        // a function returning Bytes. The file stays in the folder as new.icc, and a test may open
        // it again.
        iccPortableIO io;
        EXPECT_TRUE(io.open_write(path("new.icc")));
        EXPECT_TRUE(io.begin());
        EXPECT_TRUE(io.set_header_data(header.data()));
        // icc_signature takes an array of five characters, not a pointer, so the four letters are
        // copied into one with a closing 0.
        for (const auto& [signature, data] : tags)
            EXPECT_TRUE(io.put_tag_data(
                icc_signature({signature[0], signature[1], signature[2], signature[3], 0}),
                data.data(), uint32_t(data.size())));
        EXPECT_TRUE(io.commit());
        io.close();
        return load(folder / "new.icc");
    }

    test_support::TempFolder folder;
};

} // namespace

TEST_F(IccPortableIOTest, AProfileWithoutTagsOpens) {
    save(folder / "empty.icc", profile_file(header_bytes(), {}));
    iccPortableIO io;
    ASSERT_TRUE(io.open_read(path("empty.icc")));
    EXPECT_EQ(io.state(), iccPortableIO::reading);
    EXPECT_FALSE(io.has_tag(a2b0));
    EXPECT_FALSE(io.has_tag(0));
    std::vector<TagInfo> tags;
    EXPECT_TRUE(io.list_tags(tags));
    EXPECT_TRUE(tags.empty());
    EXPECT_EQ(io.data_color_space(), icc_signature("CMYK"));
    ASSERT_NE(io.header(), nullptr);
    EXPECT_EQ(io.header()->pcs(), icc_signature("Lab "));
}

// 128 bytes of header and four of tag count; the size field at offset 0 covers both.
TEST_F(IccPortableIOTest, AHeaderAloneIs132Bytes) {
    const Bytes file = written(header_bytes(), {});
    ASSERT_EQ(file.size(), 132u);
    EXPECT_EQ(u32_at(file, 0), 132u);
    EXPECT_EQ(u32_at(file, 128), 0u);
}

TEST_F(IccPortableIOTest, DamagedFilesDoNotOpen) {
    // The file is 132 + 12 + 8 = 152 bytes long, while a table of three entries would end at 168.
    Bytes table_past_end = profile_file(header_bytes(), {{"desc", text_of(8, 1)}});
    table_past_end[131] = 3; // three entries in a table that holds one
    // The end of the table has to be worked out in more than 32 bits: 132 + 12 * 0xFFFFFFFF wraps
    // to 120, which would seem to fit a file of 132 bytes.
    Bytes count_beyond_32_bits = profile_file(header_bytes(), {});
    std::fill_n(count_beyond_32_bits.begin() + 128, 4, uint8_t(0xFF));
    Bytes bad_header = profile_file(header_bytes(), {});
    std::copy_n("xxxx", 4, bad_header.begin() + 36); // not 'acsp'
    // 128 bytes, four short of the smallest file that opens.
    const Bytes header_alone = header_bytes();
    const struct {
        const char* name;
        Bytes file;
    } cases[] = {
        {"shorter than 132 bytes", header_alone},
        {"tag table past the end", table_past_end},
        {"tag count of 0xFFFFFFFF", count_beyond_32_bits},
        {"header refused", bad_header},
        {"empty", Bytes{}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        save(folder / "damaged.icc", c.file);
        iccPortableIO io;
        EXPECT_FALSE(io.open_read(path("damaged.icc")));
        EXPECT_EQ(io.state(), iccPortableIO::closed);
        EXPECT_EQ(io.header(), nullptr);
        // A refused open leaves the object closed, so there is nothing to commit.
        EXPECT_FALSE(io.commit());
    }
    iccPortableIO io;
    EXPECT_FALSE(io.open_read(path("missing.icc")));
}

// Bad entries are dropped one by one while the file itself still opens. Five entries end the table
// at 132 + 60 = 192, so offsets 140 and 168 lie inside it. The length at 168 would also wrap the
// end of the tag to 152 in 32 bits.
TEST_F(IccPortableIOTest, TagsOutsideTheFileAreRefused) {
    const Bytes file =
        profile_file(header_bytes(), {{"desc", text_of(12, 1)},
                                      {"cprt", text_of(8, 2), 5000u}, // beyond the end
                                      {"A2B0", text_of(8, 3), 140u},  // inside the table
                                      {"A2B1", text_of(8, 4), 168u, 0xFFFFFFF0u}, // too long
                                      {"gamt", text_of(8, 5)}});
    save(folder / "p.icc", file);
    iccPortableIO io;
    ASSERT_TRUE(io.open_read(path("p.icc")));
    std::vector<TagInfo> tags;
    io.list_tags(tags);
    ASSERT_EQ(tags.size(), 2u);
    EXPECT_EQ(tags[0].signature, desc);
    EXPECT_EQ(tags[1].signature, icc_signature("gamt"));
    EXPECT_EQ(tag_data(io, icc_signature("gamt")), text_of(8, 5));
    EXPECT_FALSE(io.has_tag(cprt));
}

// Opening reads the table but not the tag data, which is fetched at the first request and then
// kept in memory.
TEST_F(IccPortableIOTest, TagsAreLoadedWhenFirstAskedFor) {
    save(folder / "p.icc",
         profile_file(header_bytes(), {{"desc", text_of(12, 1)}, {"cprt", text_of(5, 2)}}));
    iccPortableIO io;
    ASSERT_TRUE(io.open_read(path("p.icc")));
    // Lengths count with their padding: 12 + 8 for the tags of 12 and 5 bytes.
    EXPECT_EQ(io.tag_data_length(), 20u);
    EXPECT_EQ(tag_data(io, cprt), text_of(5, 2));
    // Once loaded, a tag no longer needs the file.
    std::filesystem::resize_file(folder / "p.icc", 150);
    // The tag data starts at 156, so cutting the file to 150 removes all of it. cprt comes from
    // memory, while desc was never loaded and comes back empty.
    EXPECT_EQ(tag_data(io, cprt), text_of(5, 2));
    EXPECT_TRUE(tag_data(io, desc).empty());
}

TEST_F(IccPortableIOTest, AnAbsentTagLeavesTheCallersBlock) {
    save(folder / "p.icc", profile_file(header_bytes(), {{"desc", text_of(12, 1)}}));
    iccPortableIO io;
    ASSERT_TRUE(io.open_read(path("p.icc")));
    // A failed request has to leave the pointer as it was but set the size to 0, so a caller must
    // go by the result or the size and not by the pointer.
    std::unique_ptr<uint8_t[]> data(new uint8_t[4]{1, 2, 3, 4});
    uint8_t* before = data.get();
    uint32_t size = 99;
    EXPECT_FALSE(io.get_tag_data(cprt, data, size));
    EXPECT_EQ(data.get(), before);
    EXPECT_EQ(size, 0u);
    EXPECT_EQ(io.state(), iccPortableIO::reading);
    EXPECT_TRUE(io.get_tag_data(desc, data, size));
    EXPECT_EQ(size, 12u);
}

// The data starts at 132 + 36 = 168, where A2B0 lands, and the A2B1 entry names the same offset
// and length. In the copy the 20 bytes are written once and both entries point at them.
TEST_F(IccPortableIOTest, EntriesWithOneOffsetShareTheirData) {
    const Bytes file =
        profile_file(header_bytes(),
                     {{"A2B0", text_of(20, 7)}, {"A2B1", {}, 168u, 20u}, {"desc", text_of(8, 1)}});
    save(folder / "p.icc", file);
    iccPortableIO io;
    ASSERT_TRUE(io.open_read(path("p.icc")));
    std::vector<TagInfo> tags;
    io.list_tags(tags);
    ASSERT_EQ(tags.size(), 3u);
    EXPECT_TRUE(tags[0].shared && tags[1].shared);
    EXPECT_FALSE(tags[2].shared);
    EXPECT_EQ(tag_data(io, a2b0), text_of(20, 7));
    EXPECT_EQ(tag_data(io, a2b1), text_of(20, 7));
    ASSERT_TRUE(io.write_file(path("copy.icc")));
    // write_file saves a copy and leaves the object open on its source.
    EXPECT_EQ(io.state(), iccPortableIO::reading);
    const Bytes copy = load(folder / "copy.icc");
    EXPECT_EQ(offset_of(copy, a2b0), offset_of(copy, a2b1));
    EXPECT_EQ(copy.size(), 132u + 36 + 20 + 8);
}

TEST_F(IccPortableIOTest, ATagOfNoBytesKeepsItsOwnEmptyBlock) {
    // Found by fuzzing: laid out without gaps, a tag of no bytes lands on the
    // offset of the tag after it; read back, it must stay empty.
    save(folder / "p.icc", profile_file(header_bytes(), {{"wtpt", {}}, {"cprt", text_of(12, 2)}}));
    iccPortableIO io;
    ASSERT_TRUE(io.open_read(path("p.icc")));
    ASSERT_TRUE(io.write_file(path("copy.icc")));
    const Bytes copy = load(folder / "copy.icc");
    // Both entries point at 132 + 24 = 156, so an equal offset alone must not count as sharing.
    EXPECT_EQ(offset_of(copy, icc_signature("wtpt")), offset_of(copy, cprt));
    iccPortableIO again;
    ASSERT_TRUE(again.open_read(path("copy.icc")));
    EXPECT_TRUE(tag_data(again, icc_signature("wtpt")).empty());
    EXPECT_EQ(tag_data(again, cprt), text_of(12, 2));
    std::vector<TagInfo> tags;
    again.list_tags(tags);
    EXPECT_FALSE(tags[0].shared || tags[1].shared);
}

// The old block of a replaced tag is taken out and the later ones close up; the new data goes to
// the end. The order becomes A2B0, cprt, desc, and the file ends at 188 with the last 3 bytes
// padded to 4.
TEST_F(IccPortableIOTest, PuttingATagAgainMovesItBehindTheOthers) {
    iccPortableIO io;
    ASSERT_TRUE(io.open_write(path("new.icc")));
    // The header bytes are a temporary that ends with this statement, while commit comes later, so
    // the test relies on set_header_data keeping its own copy.
    io.set_header_data(header_bytes().data());
    put(io, "desc", text_of(6, 1));
    put(io, "A2B0", text_of(12, 2));
    put(io, "cprt", text_of(4, 3));
    put(io, "desc", text_of(3, 4));
    std::vector<TagInfo> tags;
    io.list_tags(tags);
    ASSERT_EQ(tags.size(), 3u);
    EXPECT_EQ(tags[2].signature, desc);
    ASSERT_TRUE(io.commit());
    const Bytes file = load(folder / "new.icc");
    const uint32_t data_start = 132 + 36;
    EXPECT_EQ(offset_of(file, a2b0), data_start); // moved down by 8, the rounded 6
    EXPECT_EQ(offset_of(file, cprt), data_start + 12);
    EXPECT_EQ(offset_of(file, desc), data_start + 16);
    EXPECT_EQ(Bytes(file.begin() + data_start + 16, file.begin() + data_start + 19), text_of(3, 4));
    EXPECT_EQ(u32_at(file, 0), file.size());
}

TEST_F(IccPortableIOTest, ALinkedTagKeepsItsBlockWhenTheOtherIsReplaced) {
    iccPortableIO io;
    ASSERT_TRUE(io.open_write(path("new.icc")));
    io.set_header_data(header_bytes().data());
    put(io, "A2B0", text_of(16, 1));
    put(io, "desc", text_of(8, 2));
    // Linking gives a second signature to an existing block, so the length stays at 16 + 8 = 24.
    EXPECT_TRUE(io.link_tag(a2b0, a2b1));
    EXPECT_FALSE(io.link_tag(a2b0, a2b1));                  // exists already
    EXPECT_FALSE(io.link_tag(cprt, icc_signature("gamt"))); // nothing to link
    EXPECT_EQ(io.tag_data_length(), 24u);
    // Putting data under one of two linked signatures breaks the link: A2B0 keeps the 16 bytes at
    // the start, and A2B1 gets a block of its own behind the 24 bytes already there.
    put(io, "A2B1", text_of(4, 3));
    ASSERT_TRUE(io.commit());
    const Bytes file = load(folder / "new.icc");
    const uint32_t data_start = 132 + 36;
    EXPECT_EQ(offset_of(file, a2b0), data_start);
    EXPECT_EQ(offset_of(file, a2b1), data_start + 24);
    EXPECT_EQ(file.size(), data_start + 28u);
}

// 5 bytes take up 8, with three zeros behind them, and 1 byte takes up 4, which makes 12 bytes of
// data. The last tag is padded too.
TEST_F(IccPortableIOTest, TagsArePaddedToFourBytes) {
    const Bytes file =
        written(header_bytes(), {{"desc", Bytes{1, 2, 3, 4, 5}}, {"cprt", Bytes{9}}});
    const uint32_t at = offset_of(file, desc);
    EXPECT_EQ(offset_of(file, cprt), at + 8);
    EXPECT_EQ(Bytes(file.begin() + at + 5, file.begin() + at + 8), Bytes(3, 0));
    EXPECT_EQ(file.size(), 132u + 24 + 12);
}

// The profile ID is the 16 bytes from offset 84. It stays zero for version 2 and is the MD5 of the
// whole file for version 4.
TEST_F(IccPortableIOTest, OnlyVersionFourProfilesGetAnId) {
    const Bytes v2 = written(header_bytes(0x02100000), {{"desc", text_of(10, 1)}});
    EXPECT_EQ(Bytes(v2.begin() + 84, v2.begin() + 100), Bytes(16, 0));

    Bytes header = header_bytes(0x04300000);
    // Non-zero flags and intent make the digest come out differently if either field were left in
    // while hashing.
    header[47] = 1; // flags, rendering intent and id do not count
    header[67] = 2;
    const Bytes v4 = written(header, {{"desc", text_of(10, 1)}, {"cprt", text_of(3, 2)}});
    const Bytes id(v4.begin() + 84, v4.begin() + 100);
    EXPECT_NE(id, Bytes(16, 0));
    // The digest of the file as written, the total size included, with the
    // three fields as zeros.
    Bytes zeroed = v4;
    for (const auto& [at, n] : {std::pair{44, 4}, {64, 4}, {84, 16}})
        std::fill_n(zeroed.begin() + at, n, uint8_t(0));
    const iccMD5::Digest expected = iccMD5::of(zeroed);
    EXPECT_EQ(id, Bytes(expected.begin(), expected.end()));
    // The size is part of what is hashed, so it has to be filled in before the digest is taken.
    EXPECT_EQ(u32_at(v4, 0), v4.size());
}

// On a closed object commit fails. On one open for reading it succeeds without touching the file
// or making a temporary one.
TEST_F(IccPortableIOTest, CommitWritesOnlyWhenWriting) {
    const Bytes file = profile_file(header_bytes(), {{"desc", text_of(8, 1)}});
    save(folder / "p.icc", file);
    iccPortableIO io;
    EXPECT_FALSE(io.commit());
    ASSERT_TRUE(io.open_read(path("p.icc")));
    EXPECT_TRUE(io.commit());
    EXPECT_EQ(load(folder / "p.icc"), file);
    EXPECT_FALSE(std::filesystem::exists(folder / "p.icc.tmp"));
}

// The missing header is noticed at commit, which then has to remove the temporary file and not
// create the target.
TEST_F(IccPortableIOTest, CommitWithoutHeaderFails) {
    iccPortableIO io;
    ASSERT_TRUE(io.open_write(path("new.icc")));
    put(io, "desc", text_of(8, 1));
    EXPECT_FALSE(io.commit());
    EXPECT_FALSE(std::filesystem::exists(folder / "new.icc"));
    EXPECT_FALSE(std::filesystem::exists(folder / "new.icc.tmp"));
}

// The version 4 ID is worked out anew on the second write, so equal bytes also mean an equal ID.
// The lengths 9 and 2 check that true sizes, not padded ones, are kept in the table.
TEST_F(IccPortableIOTest, AProfileWeWriteIsWrittenBackByteForByte) {
    const Bytes first =
        written(header_bytes(0x04200000, "link", "CMYK", "CMYK"),
                {{"desc", text_of(9, 1)}, {"A2B0", text_of(40, 2)}, {"cprt", text_of(2, 3)}});
    iccPortableIO io;
    ASSERT_TRUE(io.open_read(path("new.icc")));
    ASSERT_TRUE(io.write_file(path("again.icc")));
    EXPECT_TRUE(same_bytes(load(folder / "again.icc"), first));
}

TEST_F(IccPortableIOTest, GapsBetweenTagsAreClosedAndNoTagIsLost) {
    const Bytes file = profile_file(header_bytes(), {{"desc", text_of(8, 1), 200u},
                                                     {"cprt", text_of(8, 2), 240u},
                                                     {"A2B0", text_of(8, 3), 176u}});
    // The data is placed by hand at the offsets the table names, which are out of table order and
    // have gaps between them. Written back, three tags of 8 bytes follow the table directly and
    // the file shrinks from 260 to 192 bytes.
    Bytes padded = file;
    padded.resize(260, 0);
    std::fill_n(padded.begin() + 200, 8, uint8_t(1));
    std::fill_n(padded.begin() + 240, 8, uint8_t(2));
    std::fill_n(padded.begin() + 176, 8, uint8_t(3));
    save(folder / "p.icc", padded);
    iccPortableIO io;
    ASSERT_TRUE(io.open_read(path("p.icc")));
    ASSERT_TRUE(io.write_file(path("copy.icc")));
    iccPortableIO again;
    ASSERT_TRUE(again.open_read(path("copy.icc")));
    EXPECT_EQ(tag_data(again, desc), text_of(8, 1));
    EXPECT_EQ(tag_data(again, cprt), text_of(8, 2));
    EXPECT_EQ(tag_data(again, a2b0), text_of(8, 3));
    EXPECT_EQ(load(folder / "copy.icc").size(), 132u + 36 + 24);
}

// Tags not asked for yet exist only in the file about to be replaced, so write_file has to fetch
// them before the new file takes its place.
TEST_F(IccPortableIOTest, WritingOverTheFileItCameFromKeepsEveryTag) {
    save(folder / "p.icc", profile_file(header_bytes(), {{"desc", text_of(30, 1)},
                                                         {"A2B0", text_of(64, 2)},
                                                         {"cprt", text_of(7, 3)}}));
    iccPortableIO io;
    ASSERT_TRUE(io.open_read(path("p.icc")));
    put(io, "gamt", text_of(5, 4)); // nothing else has been loaded
    ASSERT_TRUE(io.write_file(path("p.icc")));
    io.close();
    iccPortableIO again;
    ASSERT_TRUE(again.open_read(path("p.icc")));
    EXPECT_EQ(tag_data(again, desc), text_of(30, 1));
    EXPECT_EQ(tag_data(again, a2b0), text_of(64, 2));
    EXPECT_EQ(tag_data(again, cprt), text_of(7, 3));
    EXPECT_EQ(tag_data(again, icc_signature("gamt")), text_of(5, 4));
}

TEST_F(IccPortableIOTest, AFailedWriteLeavesTheOldProfileInPlace) {
    const Bytes old = profile_file(header_bytes(), {{"desc", text_of(8, 1)}});
    save(folder / "p.icc", old);
    iccPortableIO io;
    ASSERT_TRUE(io.open_write(path("p.icc")));
    io.set_header_data(header_bytes().data());
    put(io, "A2B0", text_of(100000, 5));
    // A file size limit stands in for a full disk: the write fails part way.
    bool committed;
    {
        // The limit holds only inside this block, so the checks below run without it. It is far
        // below the 100000 bytes of the tag, so commit cannot finish, and if it were not active
        // the commit would succeed and the test would prove nothing.
        const test_support::FileSizeLimit limit(4096);
        ASSERT_TRUE(limit.active());
        committed = io.commit();
    }
    EXPECT_FALSE(committed);
    EXPECT_EQ(load(folder / "p.icc"), old);
    EXPECT_FALSE(std::filesystem::exists(folder / "p.icc.tmp"));
}

// Going out of scope without commit has to delete the temporary file, which exists from open_write
// on, and leave the target as it was.
TEST_F(IccPortableIOTest, AnUncommittedWriteLeavesTheTargetAlone) {
    const Bytes old = profile_file(header_bytes(), {{"desc", text_of(8, 1)}});
    save(folder / "p.icc", old);
    {
        iccPortableIO io;
        ASSERT_TRUE(io.open_write(path("p.icc")));
        io.set_header_data(header_bytes().data());
        put(io, "A2B0", text_of(10, 5));
        EXPECT_TRUE(std::filesystem::exists(folder / "p.icc.tmp"));
    }
    EXPECT_EQ(load(folder / "p.icc"), old);
    EXPECT_FALSE(std::filesystem::exists(folder / "p.icc.tmp"));
    iccPortableIO io;
    // open_write does not create folders, so the temporary file cannot be made and the object
    // stays closed.
    EXPECT_FALSE(io.open_write(path("no such folder/p.icc")));
    EXPECT_EQ(io.state(), iccPortableIO::closed);
}
