#include "foundation/UniqueNames.h"

#include "platform/Unicode.h"
#include "support/FileContents.h"
#include "support/TempFolder.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fmt/format.h>
#include <fstream>

namespace {

namespace fs = std::filesystem;
using test_support::read_file;
using test_support::TempFolder;
using test_support::wide;
using test_support::write_file;

void told(const std::wstring& target, void* value) {
    *static_cast<std::wstring*>(value) = target;
}

TEST(UniqueNames, RenameToUnique) {
    const struct {
        const char* name;
        std::vector<std::string> taken;
        bool renamed;
        const char* target;
    } cases[] = {
        {"free_target", {}, true, "r.ps"},
        {"target_taken", {"r.ps"}, true, "r 00.ps"},
        {"first_numbers_taken", {"r.ps", "r 00.ps"}, true, "r 01.ps"},
        {"gap", {"r.ps", "r 00.ps", "r 02.ps"}, true, "r 01.ps"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder temp;
        write_file(temp / "source.ps", "moved");
        for (const auto& name : c.taken)
            write_file(temp / name, "kept");
        std::wstring target = wide(temp / "r.ps");
        std::wstring callback_target;
        EXPECT_EQ(rename_to_unique(wide(temp / "source.ps"), target, told, &callback_target),
                  c.renamed);
        EXPECT_EQ(target, wide(temp / c.target));
        if (!c.taken.empty()) {
            EXPECT_EQ(callback_target, target);
        }
        EXPECT_FALSE(fs::exists(temp / "source.ps"));
        for (const auto& name : c.taken)
            EXPECT_EQ(read_file(temp / name), "kept") << name;
    }
}

TEST(UniqueNames, RenameGivesUpWhenAllNumbersAreTaken) {
    const TempFolder temp;
    write_file(temp / "source.ps");
    write_file(temp / "r.ps");
    for (int n = 0; n < 100; ++n)
        write_file(temp / fmt::format("r {:02d}.ps", n));
    std::wstring target = wide(temp / "r.ps");
    EXPECT_FALSE(rename_to_unique(wide(temp / "source.ps"), target, nullptr, nullptr));
    EXPECT_EQ(target, wide(temp / "r.ps"));
    EXPECT_TRUE(fs::exists(temp / "source.ps"));
}

TEST(UniqueNames, CreateUniqueFile) {
    const TempFolder temp;
    std::wstring path = wide(temp / "s.ps");
    EXPECT_TRUE(create_unique_file(path));
    EXPECT_EQ(path, wide(temp / "s.ps"));
    EXPECT_TRUE(create_unique_file(path));
    EXPECT_EQ(path, wide(temp / "s~00.ps"));
    path = wide(temp / "s.ps");
    EXPECT_TRUE(create_unique_file(path));
    EXPECT_EQ(path, wide(temp / "s~01.ps"));

    std::wstring missing = wide(temp / "none" / "s.ps");
    EXPECT_FALSE(create_unique_file(missing));
    EXPECT_EQ(missing, wide(temp / "none" / "s.ps"));
}

TEST(UniqueNames, LongNamesAreCutToFitTheFileSystem) {
    const struct {
        const char* name;
        std::wstring base;
    } cases[] = {
        {"ascii", std::wstring(250, L'a')},
        {"two_byte_characters", std::wstring(125, L'\u00e9')}, // 250 bytes of UTF-8
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const TempFolder temp;
        std::wstring path = wide(temp.path()) + L"/" + c.base + L".ps";
        ASSERT_TRUE(create_unique_file(path)) << "the name itself fits";
        std::wstring again = wide(temp.path()) + L"/" + c.base + L".ps";
        ASSERT_TRUE(create_unique_file(again));
        const std::string name = platform::to_utf8(again.substr(again.rfind(L'/') + 1));
        EXPECT_LE(name.size(), 255u);
        EXPECT_TRUE(name.ends_with("~00.ps")) << name;
        EXPECT_TRUE(fs::exists(platform::to_utf8(again)));
    }
}

} // namespace
