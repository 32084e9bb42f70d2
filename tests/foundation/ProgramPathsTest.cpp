/*
 * Checks how the program folder is chosen and how relative names are matched to what is on disk
 * below it. Scoped objects set VARONYX_HOME or build a folder for one test, and they have to stay
 * alive while the path functions are called.
 */
#include "foundation/ProgramPaths.h"

#include "support/FileContents.h"
#include "support/ProgramFolder.h"
#include "support/ScopedEnvironment.h"
#include "support/WidePath.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using test_support::wide;
using test_support::write_file;

TEST(ProgramPaths, TheProgramFolderComesFromVaronyxHome) {
    const test_support::ScopedProgramFolder program;
    std::wstring folder;
    EXPECT_TRUE(get_program_dir(folder));
    EXPECT_EQ(folder, program.wide());
    // get_program_dir gives the folder without a trailing slash, get_program_folder with exactly
    // one, even when the variable already ends in a slash.
    EXPECT_EQ(get_program_folder(), program.wide() + L"/");

    const test_support::ScopedEnvironment slash("VARONYX_HOME",
                                                (program.path().string() + "/").c_str());
    EXPECT_EQ(get_program_folder(), program.wide() + L"/");
}

TEST(ProgramPaths, WithoutVaronyxHomeTheExecutablesFolder) {
    const test_support::ScopedEnvironment unset("VARONYX_HOME", nullptr);
    std::wstring folder;
    EXPECT_TRUE(get_program_dir(folder));
    // On Linux this link leads to the running executable, here the test program itself.
    EXPECT_EQ(folder, wide(fs::read_symlink("/proc/self/exe").parent_path()));
}

TEST(ProgramPaths, ProgramFilesAreFoundWhateverTheirCase) {
    const test_support::ScopedProgramFolder program;
    // The names on disk differ in case from most of those asked for. A component that is found
    // takes its spelling from the disk, and one that is missing stays as asked:
    // "Plugins/Proof.ppd" gives "plugins/Proof.ppd". The call succeeds either way.
    fs::create_directories(program / "color" / "profiles" / "SOURCE");
    fs::create_directory(program / "plugins");
    write_file(program / "strings.english", "x");
    write_file(program / "Strings.French", "x");
    const std::wstring base = program.wide();
    const struct {
        std::wstring relative, path;
    } cases[] = {
        {L"Strings.ENGLISH", base + L"/strings.english"},
        {L"Strings.French", base + L"/Strings.French"},
        {L"Plugins/Proof.ppd", base + L"/plugins/Proof.ppd"},
        {L"Color:Profiles:Source", base + L"/color/profiles/SOURCE"},
        {L"Missing:Profiles", base + L"/Missing/Profiles"},
        {L"Named Job Sets", base + L"/Named Job Sets"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::to_utf8(c.relative));
        std::wstring path;
        EXPECT_TRUE(get_program_relative_path(path, c.relative));
        EXPECT_EQ(path, c.path);
    }
}

TEST(ProgramPaths, ParentNotationLeavesTheProgramFolder) {
    const test_support::ScopedProgramFolder program;
    fs::create_directories(program / "bin");
    fs::create_directories(program / "Color" / "Conversions");
    // Moves the program folder down into bin, so that going up one level lands in the folder built
    // above.
    const test_support::ScopedEnvironment home("VARONYX_HOME", (program / "bin").c_str());
    std::wstring path;
    EXPECT_TRUE(get_program_relative_path(path, L"::color:conversions"));
    // The ".." is kept as text, and the components after it are still matched to the disk without
    // regard to case.
    EXPECT_EQ(path, program.wide() + L"/bin/../Color/Conversions");
    EXPECT_TRUE(fs::is_directory(platform::to_utf8(path)));
}

} // namespace
