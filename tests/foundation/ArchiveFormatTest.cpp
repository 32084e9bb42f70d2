// The bytes of archives: every value kind against golden bytes in both byte
// orders, through memory and file archives alike, and the limits of
// MemArchive.
#include "foundation/ArchiveValues.h"

#include "ArchiveTestSupport.h"
#include "foundation/Archive.h"
#include "foundation/MemArchive.h"
#include "foundation/osl_exception.h"
#include "support/ByteDiff.h"
#include "support/ExpectError.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

#include <bit>
#include <cstring>
#include <limits>
#include <variant>

namespace {

using test_support::first_difference;
using test_support::hex_bytes;

using Value = std::variant<bool, int32_t, uint32_t, int64_t, double, std::wstring, ArchivePair>;

// The hex strings leave out the byte order word, which the tests put in front, so one row serves
// both orders.
struct GoldenCase {
    const char* name;
    Value value;
    const char* little_endian; // after the word 01 02 03 04
    const char* big_endian;    // after the word 04 03 02 01
};

// Two rows worked out: -2.5 is -1.25 times 2, so the sign bit, the exponent 400 hex and the
// fraction .25 give C0 04. U+1F600 lies beyond 16 bits and is stored as the surrogates D83D and
// DE00, so its length is 2 although it is one character.
const GoldenCase golden_cases[] = {
    {"true", true, "FF", "FF"},
    {"false", false, "00", "00"},
    {"int_5", int32_t(5), "05 00 00 00", "00 00 00 05"},
    {"int_minus_2", int32_t(-2), "FE FF FF FF", "FF FF FF FE"},
    {"int_min", std::numeric_limits<int32_t>::min(), "00 00 00 80", "80 00 00 00"},
    {"unsigned_max", std::numeric_limits<uint32_t>::max(), "FF FF FF FF", "FF FF FF FF"},
    {"int64", int64_t(0x0102030405060708), "08 07 06 05 04 03 02 01", "01 02 03 04 05 06 07 08"},
    {"int64_minus_1", int64_t(-1), "FF FF FF FF FF FF FF FF", "FF FF FF FF FF FF FF FF"},
    {"double_1", 1.0, "00 00 00 00 00 00 F0 3F", "3F F0 00 00 00 00 00 00"},
    {"double_minus_2_5", -2.5, "00 00 00 00 00 00 04 C0", "C0 04 00 00 00 00 00 00"},
    {"string_ab", std::wstring(L"ab"), "02 00 00 00 61 00 62 00", "00 00 00 02 00 61 00 62"},
    {"string_empty", std::wstring(), "00 00 00 00", "00 00 00 00"},
    {"string_e_acute", std::wstring(L"\u00e9"), "01 00 00 00 E9 00", "00 00 00 01 00 E9"},
    {"string_beyond_16_bits_counts_2_units", std::wstring(L"\U0001F600"), "02 00 00 00 3D D8 00 DE",
     "00 00 00 02 D8 3D DE 00"},
    {"pair", ArchivePair(1, -1), "01 00 00 00 FF FF FF FF", "00 00 00 01 FF FF FF FF"},
};

// The first four bytes of an archive, from which a reader learns the order: both strings are the
// number 0x04030201, written by a little-endian and by a big-endian machine.
const std::string le_word = hex_bytes("01 02 03 04");
const std::string be_word = hex_bytes("04 03 02 01");

void write_value(IHvArchive& archive, const Value& value) {
    // visit calls the lambda with the type the variant holds, so each kind goes through its own
    // operator<<.
    std::visit([&](const auto& v) { archive << v; }, value);
}

// Reads a value of the same kind as like.
Value read_value(IHvArchive& archive, const Value& like) {
    return std::visit(
        [&](const auto& v) -> Value {
            // v is a const reference. decay_t strips both, which gives a variable that the archive
            // can read into.
            std::decay_t<decltype(v)> read{};
            archive >> read;
            // Returned as a Value holding the same type as like, so comparing the two checks the
            // kind as well as the contents.
            return read;
        },
        like);
}

// Ends the archive's use as a writer: the block passes to this function, is copied into the string
// and is freed on return.
std::string detach(MemArchive& archive) {
    MemArchive::Block block;
    uint32_t length = 0;
    archive.detach(block, length);
    return std::string(reinterpret_cast<const char*>(block.get()), length);
}

// The archive takes ownership of a fresh copy, so data may go away while it is being read.
// Returning the temporary directly constructs it in the caller and needs no move of the archive.
MemArchive reading(const std::string& data) {
    MemArchive::Block block(new uint8_t[data.size()]);
    std::memcpy(block.get(), data.data(), data.size());
    return MemArchive(std::move(block), uint32_t(data.size()));
}

class ArchiveFormat : public ::testing::Test {
protected:
    void SetUp() override { archive_test::open_english_texts(); }
    test_support::TempFolder folder_;
};

TEST_F(ArchiveFormat, EveryValueKindWritesItsGoldenBytesInThisMachinesOrder) {
    // Writers use the machine's own order, so comparing with the little-endian column makes sense
    // on such a machine alone.
    static_assert(std::endian::native == std::endian::little, "golden bytes are little-endian");
    for (const auto& c : golden_cases) {
        SCOPED_TRACE(c.name);
        const std::string expected = le_word + hex_bytes(c.little_endian);
        MemArchive memory;
        write_value(memory, c.value);
        EXPECT_EQ(first_difference(expected, detach(memory)), "");

        const auto target = folder_ / "record.dat";
        {
            // The inner block ends the archive's life, which commits the file before its bytes are
            // compared.
            Archive file(target.wstring(), false);
            write_value(file, c.value);
        }
        EXPECT_EQ(first_difference(expected, archive_test::file_bytes(target)), "");
    }
}

TEST_F(ArchiveFormat, EveryValueKindReadsBackFromEitherByteOrder) {
    for (const auto& c : golden_cases) {
        for (const bool big : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (big ? " big-endian" : " little-endian"));
            const std::string data =
                big ? be_word + hex_bytes(c.big_endian) : le_word + hex_bytes(c.little_endian);
            MemArchive memory = reading(data);
            // The flag tells whether the word was in this machine's order; if not, values have to
            // be swapped as they are read.
            EXPECT_EQ(memory.IsNativeByteOrder(), !big);
            EXPECT_EQ(read_value(memory, c.value), c.value);
            // The null destination is harmless only because the read must fail before it copies
            // anything.
            EXPECT_THROW(memory.Read(nullptr, 1), osl_runtime_error) << "the value used every byte";

            const auto path = folder_ / "record.dat";
            archive_test::write_bytes(path, data);
            Archive file(path.wstring(), true);
            EXPECT_EQ(file.IsNativeByteOrder(), !big);
            EXPECT_EQ(read_value(file, c.value), c.value);
        }
    }
}

TEST_F(ArchiveFormat, ARecordOfSeveralValuesFollowsTheWordWithoutTagsOrPadding) {
    MemArchive archive;
    archive << true << int32_t(5) << std::wstring(L"ab");
    // 13 bytes follow the word: one for the bool, four for the integer, four for the length and
    // four for the two characters. The integer starts right after the single byte, unaligned.
    EXPECT_EQ(first_difference(le_word + hex_bytes("FF 05 00 00 00 02 00 00 00 61 00 62 00"),
                               detach(archive)),
              "");

    MemArchive empty;
    EXPECT_EQ(first_difference(le_word, detach(empty)), "")
        << "a record of nothing is the word alone";
}

TEST_F(ArchiveFormat, AnyNonZeroByteReadsAsTrue) {
    MemArchive archive = reading(le_word + hex_bytes("01 80 00"));
    // Each variable starts as the opposite of what is expected, so a read that stored nothing
    // would be noticed.
    bool a = false, b = false, c = true;
    archive >> a >> b >> c;
    EXPECT_TRUE(a);
    EXPECT_TRUE(b);
    EXPECT_FALSE(c);
}

TEST_F(ArchiveFormat, AWordOfNeitherOrderCountsAsTheOtherOrder) {
    MemArchive archive = reading(hex_bytes("00 00 00 00 00 00 00 05"));
    EXPECT_FALSE(archive.IsNativeByteOrder());
    int32_t value = 0;
    archive >> value;
    // The bytes 00 00 00 05 are swapped to 5. Read in the native order they would be 0x05000000.
    EXPECT_EQ(value, 5);
}

// A string's length comes from the data: a huge one must fail as the data
// runs out, not allocate what it claims.
TEST_F(ArchiveFormat, AStringLengthBeyondTheDataGivesTheReadError) {
    // The largest signed and unsigned counts, then 7, one more than the six characters that
    // follow. Doubling FF FF FF FF to get a byte count would overflow 32 bits.
    const std::string_view lengths[] = {"FF FF FF 7F", "FF FF FF FF", "07 00 00 00"};
    for (const auto length : lengths) {
        SCOPED_TRACE(length);
        const std::string data =
            le_word + hex_bytes(length) + hex_bytes("61 00 62 00 63 00 64 00 65 00 66 00");
        // Word, length and six two-byte characters: 4 + 4 + 12.
        ASSERT_EQ(data.size(), 20u);
        MemArchive memory = reading(data);
        std::wstring value = L"unchanged";
        EXPECT_EQ(test_support::expect_error<osl_runtime_error>([&] { memory >> value; }),
                  get_text(0x70006));
        // The target string is changed only by a complete read, so the failed one leaves no
        // partial text behind.
        EXPECT_EQ(value, L"unchanged");

        const auto path = folder_ / "short.dat";
        archive_test::write_bytes(path, data);
        Archive file(path.wstring(), true);
        // A file archive reports the same shortage as a logic error, its kind for the end of the
        // file, and is unusable afterwards.
        EXPECT_THROW(file >> value, osl_logic_error);
        EXPECT_FALSE(file.is_good());
    }
}

TEST_F(ArchiveFormat, AMemoryBlockShorterThanTheWordIsRefused) {
    for (const uint32_t length : {0u, 3u}) {
        SCOPED_TRACE(length);
        // The block really has four bytes, so it is the stated length that is refused, before the
        // word is looked at.
        EXPECT_EQ(test_support::expect_error<osl_runtime_error>(
                      [&] { MemArchive archive(MemArchive::Block(new uint8_t[4]()), length); }),
                  get_text(0x70005));
    }
}

TEST_F(ArchiveFormat, AMemoryBlockGrowsPastItsFirstStepAndKeepsItsBytes) {
    std::string expected = le_word;
    MemArchive archive;
    for (int32_t i = 0; i < 3000; ++i) { // 12004 bytes: three steps of growth
        archive << i;
        // The integer's own memory is what a writer in native order stores, so the expectation
        // needs no conversion.
        expected.append(reinterpret_cast<const char*>(&i), sizeof i);
    }
    // One write of more than a single step of growth, to 21004 bytes in total. Adding just one
    // step would leave the block too small for it.
    const std::string big(9000, 'x');
    archive.Write(big.data(), uint32_t(big.size()));
    expected += big;
    EXPECT_EQ(first_difference(expected, detach(archive)), "");
}

TEST_F(ArchiveFormat, ReadingPastTheBlockLeavesNothingMoreToRead) {
    // After the 5 there are two bytes left, half of what the next integer needs.
    MemArchive archive = reading(le_word + hex_bytes("05 00 00 00 06 00"));
    int32_t value = 0;
    archive >> value;
    EXPECT_EQ(value, 5);
    EXPECT_THROW(archive >> value, osl_runtime_error) << "two bytes are not an integer";
    uint8_t byte = 0;
    // Two bytes were left and one is asked for, yet the read fails: a caller cannot go on from the
    // middle of a broken value.
    EXPECT_THROW(archive.Read(&byte, 1), osl_runtime_error) << "the failed read used up the block";
}

TEST_F(ArchiveFormat, MemoryArchivesRefuseUseAgainstTheirDirection) {
    MemArchive writer;
    uint8_t byte = 0;
    EXPECT_THROW(writer.Read(&byte, 1), osl_logic_error);
    // The returned bytes are dropped; the call is made for its effect of taking the block away
    // from the writer.
    detach(writer);
    EXPECT_THROW(writer.Write(&byte, 1), osl_logic_error) << "a detached archive keeps nothing";

    MemArchive reader = reading(le_word);
    EXPECT_THROW(reader.Write(&byte, 1), osl_logic_error);
    // Even the base interface's own name is answered with null, so no interface pointer to a
    // memory archive can be had this way.
    EXPECT_EQ(reader.QueryInterface(IHvUnknown::interface_name), nullptr);
}

} // namespace
