// The unsupported-format type over real file headers: the formats the server
// prints pass it by, the foreign ones are refused by name, job archives as
// "HVA"; its data's stored form and the common restriction of settings.
#include "core/UnsupportedRipType.h"
#include "core/FileIdentification.h"
#include "core/UnsupportedRIPData.h"
#include "core/contract/IHvJobInfo.h"
#include "foundation/ArchiveValues.h"
#include "foundation/MemArchive.h"
#include "foundation/osl_exception.h"
#include "jobs/JobArchiveProbe.h"
#include "jobs/JobSettings.h"
#include "support/ExpectError.h"
#include "support/FileContents.h"
#include "support/LogFixture.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <cstring>
#include <optional>
#include <string>

using namespace std::string_literals;

namespace {

class UnsupportedRipTypeTest : public ::testing::Test {
protected:
    void SetUp() override { ASSERT_TRUE(test_support::open_english_catalogue()); }

    std::wstring file(const std::string& bytes) {
        const auto path = folder_ / "dropped file";
        test_support::write_file(path, bytes);
        return test_support::wide(path);
    }
    // The refusal's message, or nothing when the type let the file pass.
    std::optional<std::wstring> refusal(const std::string& bytes) {
        try {
            EXPECT_FALSE(identify_file(file(bytes))) << "the type never accepts a file";
            return std::nullopt;
        } catch (const osl_bad_file_error& e) {
            return e.what();
        }
    }
    static std::wstring refused(const std::wstring& format) {
        return format + L" files cannot be printed by this server.";
    }

    test_support::TempFolder folder_;
    UnsupportedRipType type_{opens_as_job_archive};
};

// An EPS file with its DOS binary header: the magic, then offsets and lengths.
const std::string dos_eps = "\xC5\xD0\xD3\xC6\x1E\x00\x00\x00\x10\x00\x00\x00"s +
                            std::string(18, '\0') + "%!PS-Adobe-3.0 EPSF-3.0\n";

TEST_F(UnsupportedRipTypeTest, PrintableFormatsPassBy) {
    const struct {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"PostScript", "%!PS-Adobe-3.0\n%%Creator: test\n"},
        {"EPS", "%!PS-Adobe-3.0 EPSF-3.0\n%%BoundingBox: 0 0 10 10\n"},
        {"EPS with DOS header", dos_eps},
        {"PDF", "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n"},
        {"TIFF, Intel order", "II\x2A\x00\x08\x00\x00\x00"s},
        {"TIFF, Motorola order", "MM\x00\x2A\x00\x00\x00\x08"s},
        {"HVF, Intel order", "iiB\x00\x08\x00\x00\x00"s},
        {"HVF, Motorola order", "mm\x00"s
                                "B\x00\x00\x00\x08"s},
        {"Scitex CT", std::string(80, ' ') + "CT\x00\x00"s},
        {"Photoshop", "8BPS\x00\x01\x00\x00"s},
        {"QuarkXPress letters mixed", "\x00\x00IMXPR3"s},
        {"a lone JPEG byte", "\xFF"},
        {"a short QuarkXPress header", "\x00\x00MMXPR"s},
        {"empty", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(refusal(c.bytes), std::nullopt);
    }
}

TEST_F(UnsupportedRipTypeTest, ForeignFormatsAreRefusedByName) {
    const struct {
        std::string bytes;
        std::wstring format;
    } cases[] = {
        {"AGD2\x00\x01"s, L"FreeHand"},
        {"AGD3", L"FreeHand"},
        {"RIFF\x24\x00\x00\x00WAVE"s, L"RIFF"},
        {"\x00\x00MMXPR3\x00"s, L"QuarkXPress"},
        {"\x00\x00IIXPR3"s, L"QuarkXPress"},
        {"\xFF\xD8\xFF\xE0\x00\x10JFIF"s, L"JPEG"},
        {"GIF89a\x01\x00"s, L"GIF89a"},
        {"GIF87a", L"GIF87a"},
        {"GIF8", L"GIF8"},
        {"GIF\x00"
         "89a"s,
         L"GIF"},
        {"\x0F\xAC\xAD\xE0\x00\x00"s, L"PYR"},
        {"BM", L"BMP"},
        {"BM\x36\x00\x0C\x00"s, L"BMP"},
        {"\x0A", L"PCX"},
        {"\x0A\x05\x01\x08%!PS"s, L"PCX"},
        {"\x89PNG\r\n\x1A\n"s, L"PNG"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::PrintToString(c.bytes));
        EXPECT_EQ(refusal(c.bytes), refused(c.format));
    }
}

// A closed job archive whose job's directory holds the version and a
// one-byte record, in either byte order.
std::string job_archive(bool big) {
    auto n = [big](uint64_t v, size_t size) {
        std::string out(size, '\0');
        for (size_t i = 0; i < size; ++i)
            out[big ? size - 1 - i : i] = char((v >> (8 * i)) & 0xFF);
        return out;
    };
    return "\x89Zel\r\n\x1A\n"s + n(0x01020304, 4) + n(20, 8) + n(2, 2) + //
           n(0xA001, 2) + n(4, 2) + n(1, 4) + n(1, 4) + n(0, 4) +         // version 1
           n(0xA002, 2) + n(1, 2) + n(1, 4) + "r"s + n(0, 7) +            // the record
           n(0, 8);
}

// The first test of all: a file that opens as a job archive is refused as one
// whatever its other bytes; a damaged archive goes on to the signatures.
TEST_F(UnsupportedRipTypeTest, JobArchivesAreRefusedAsHva) {
    EXPECT_EQ(refusal(job_archive(false)), refused(L"HVA"));
    EXPECT_EQ(refusal(job_archive(true)), refused(L"HVA"));
    // Header cut short, still being written, and a directory offset past the
    // end: not an archive, and no signature of the table either.
    const std::string header = job_archive(false).substr(0, 12);
    EXPECT_EQ(refusal(header), std::nullopt);
    EXPECT_EQ(refusal(header + std::string(8, '\0')), std::nullopt);
    EXPECT_EQ(refusal(header + "\xFF\x00\x00\x00\x00\x00\x00\x00"s), std::nullopt);
}

TEST_F(UnsupportedRipTypeTest, TypeAnswersAndPipeline) {
    EXPECT_EQ(type_.get_name(), L"Unsupported");
    EXPECT_EQ(type_.get_description(), L"Unsupported File Format");
    EXPECT_FALSE(type_.can_rip_now());
    EXPECT_FALSE(type_.uses_ps_pipeline());
    EXPECT_FALSE(type_.allows_anti_aliasing());
    EXPECT_TRUE(type_.allows_rotation());
    EXPECT_TRUE(type_.allows_scaling());
    std::vector<std::wstring> extensions{L"old"};
    type_.get_extensions(extensions);
    EXPECT_TRUE(extensions.empty());
    EXPECT_EQ(test_support::expect_error<osl_logic_error>(
                  [&] { type_.create_pipeline({}, type_.create_rip_data()); }),
              L"Cannot create UnsupportedRipType processor.");
}

TEST_F(UnsupportedRipTypeTest, DataStoresVersionKindAndOneMore) {
    InterfacePtr<IHvRIPData> data = type_.create_rip_data();
    EXPECT_EQ(data->GetKind(), 0);
    EXPECT_STREQ(data->GetTypeName(), L"Unsupported");
    EXPECT_FALSE(data->HasFixedSettings());
    EXPECT_FALSE(data->GetConverter());
    EXPECT_EQ(data.query<IHvRIPData>().get(), data.get());

    MemArchive out;
    data->WriteSettings(out);
    MemArchive::Block block;
    uint32_t length = 0;
    out.detach(block, length);
    const std::string bytes(reinterpret_cast<const char*>(block.get()), length);
    EXPECT_EQ(bytes, "\x01\x02\x03\x04"
                     "\x01\x00\x00\x00"
                     "\x00\x00\x00\x00"
                     "\x01\x00\x00\x00"s);

    // A stored kind other than 0 comes back, and the last integer is read.
    std::string stored = "\x01\x02\x03\x04"
                         "\x05\x00\x00\x00"
                         "\x04\x00\x00\x00"
                         "\x09\x00\x00\x00"s;
    MemArchive::Block in_block(new uint8_t[stored.size()]);
    std::memcpy(in_block.get(), stored.data(), stored.size());
    MemArchive in(std::move(in_block), uint32_t(stored.size()));
    data->ReadSettings(in);
    EXPECT_EQ(data->GetKind(), 4);
    int32_t beyond;
    EXPECT_THROW(in >> beyond, osl_exception);
}

// A type of the same family that permits what it is told.
class AnsweringType : public UnsupportedRipType {
public:
    AnsweringType(bool rotation, bool scaling)
        : UnsupportedRipType({}), rotation_(rotation), scaling_(scaling) {}
    bool allows_rotation() override { return rotation_; }
    bool allows_scaling() override { return scaling_; }

private:
    bool rotation_, scaling_;
};

// Only what the type forbids is forced; the fields it permits, and the scale,
// keep their values.
TEST_F(UnsupportedRipTypeTest, CommonRestrictionForcesWhatTheTypeForbids) {
    const struct {
        const char* name;
        bool rotation, scaling;
        int32_t expected_rotation;
        bool expected_scale_to_fit;
    } cases[] = {
        {"rotation and scaling allowed", true, true, 1, true},
        {"no rotation", false, true, 2, true},
        {"no scaling", true, false, 1, false},
        {"neither", false, false, 2, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        AnsweringType type(c.rotation, c.scaling);
        JobSettings settings;
        settings.anti_aliasing = 3;
        settings.rotation = 1;
        settings.scale_to_fit = true;
        settings.scale = 0.5;
        type.create_rip_data()->LimitSettings(settings);
        EXPECT_EQ(settings.anti_aliasing, 1);
        EXPECT_EQ(settings.rotation, c.expected_rotation);
        EXPECT_EQ(settings.scale_to_fit, c.expected_scale_to_fit);
        EXPECT_EQ(settings.scale, 0.5);
    }
}

} // namespace
