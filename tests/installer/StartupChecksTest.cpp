// The installer's decision table: what it shows and whether it opens its
// window, for each state of the registry value, the program file, its lock,
// its version and the PPD files of the server's folder.

#include "InstallerFakes.h"

#include "InstallerStrings.h"
#include "StartupChecks.h"

#include "platform/RegistryStore.h"
#include "platform/Unicode.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using namespace installer_test;
using mendrel::ProgramVersion;

// Serves both as the path stored in the registry and as the key of the program in the fake files
// and fake versions, so the three have to agree to the letter.
const std::string program = "/srv/Varonyx Professional Server/VaronyxProfessionalServer";
const std::string folder = "/srv/Varonyx Professional Server";
// Both PPD paths are built from the folder above, so they move with it. In the table a PPD at one
// of these paths is what gives the installer a press model.
const std::string redorudar_ppd = folder + "/Plugins/RedoRudar12.ppd";
const std::string dud_ppd = folder + "/Plugins/DUD11x0.ppd";

// What the registry holds under the server's key.
enum class PathValue { no_key, no_value, text, dword, unterminated, odd_length };

// Puts the registry into one of its states before the checks run; no_key writes nothing and leaves
// the store as it was opened.
void store_path(platform::RegistryStore& store, PathValue kind) {
    switch (kind) {
    case PathValue::no_key:
        return;
    case PathValue::no_value:
        store.create_key(platform::HKEY_LOCAL_MACHINE, platform::from_utf8(mendrel::server_key));
        return;
    case PathValue::text:
        return store_path_value(store, string_value(program));
    case PathValue::dword:
        // The length is given because the bytes hold zeros: built from the bare literal, the
        // string would end after its first byte and the value would not be four bytes long.
        return store_path_value(store, std::string("\x2f\0\0\0", 4), platform::REG_DWORD);
    case PathValue::unterminated:
        return store_path_value(store, string_value(program, false));
    case PathValue::odd_length:
        // One zero byte is added to an otherwise good value, so the length alone is what the
        // checks can object to.
        return store_path_value(store, string_value(program) + '\0');
    }
}

// The fields from path to ppds set up the state, and the last three hold what the checks must
// answer to it.
struct Row {
    const char* name;
    PathValue path;
    bool program_exists;
    bool lock_free;
    // No value here means the fake gets no version for the program, which is how an unreadable
    // version is played.
    std::optional<ProgramVersion> version;
    std::vector<std::string> ppds;
    // Ids of installer strings in the order their boxes appear; an empty list means that no box
    // may be shown at all.
    std::vector<int> messages;
    // Independent of messages: FixPresentWithPPD shows 296 and still opens the window.
    bool window;
    // A row whose window stays closed expects none here, and a row whose window opens names a
    // model.
    int model;
};

// The fourth number is fixed at 4, so rows differ in the first three only. An empty model stands
// for a version block that names none.
ProgramVersion v(uint16_t a, uint16_t b, uint16_t c, std::string model = "") {
    return {{a, b, c, 4}, std::move(model)};
}

constexpr int none = mendrel::no_model;
constexpr int redorudar = mendrel::redorudar_12_build;
constexpr int dud = mendrel::dud_11x0_build;
const std::vector<std::string> both_ppds = {redorudar_ppd, dud_ppd};

// Each failing row spoils one condition and keeps the others good, so its message can be traced to
// that condition. The third version number shows the finer cases: 3.1.0 passes without a box,
// 3.1.1 brings 296 but still opens the window when a PPD is there, and 3.1.2 brings 296 and keeps
// it closed even with both PPDs.
const Row rows[] = {
    {"NoServerKey", PathValue::no_key, true, true, v(3, 1, 0), both_ppds, {295}, false, none},
    {"NoPathValue", PathValue::no_value, true, true, v(3, 1, 0), both_ppds, {295}, false, none},
    {"PathHeldAsANumber", PathValue::dword, true, true, v(3, 1, 0), both_ppds, {295}, false, none},
    {"PathWithoutItsTerminator",
     PathValue::unterminated,
     true,
     true,
     v(3, 1, 0),
     both_ppds,
     {295},
     false,
     none},
    {"PathOfAnOddLength",
     PathValue::odd_length,
     true,
     true,
     v(3, 1, 0),
     both_ppds,
     {295},
     false,
     none},
    {"ProgramFileMissing", PathValue::text, false, true, v(3, 1, 0), both_ppds, {295}, false, none},
    {"ServerRunning", PathValue::text, true, false, v(3, 1, 0), both_ppds, {297}, false, none},
    {"VersionUnreadable", PathValue::text, true, true, std::nullopt, both_ppds, {295}, false, none},
    {"Version3_0", PathValue::text, true, true, v(3, 0, 5), both_ppds, {295}, false, none},
    {"Version3_2", PathValue::text, true, true, v(3, 2, 0), both_ppds, {295}, false, none},
    {"Version4_1", PathValue::text, true, true, v(4, 1, 0), both_ppds, {295}, false, none},
    {"RedoRudarPPD", PathValue::text, true, true, v(3, 1, 0), {redorudar_ppd}, {}, true, redorudar},
    {"DudPPDOnly", PathValue::text, true, true, v(3, 1, 0), {dud_ppd}, {}, true, dud},
    {"NoPPD", PathValue::text, true, true, v(3, 1, 0), {}, {295}, false, none},
    {"FixPresentWithPPD", PathValue::text, true, true, v(3, 1, 1), {dud_ppd}, {296}, true, dud},
    {"FixPresentWithoutPPD", PathValue::text, true, true, v(3, 1, 1), {}, {296}, false, none},
    {"NewerFixLevel", PathValue::text, true, true, v(3, 1, 2), both_ppds, {296}, false, none},
    // Every build here ships both PPDs; the model its version block names
    // picks between them, and a build that names none takes the first found.
    {"BothPPDsNoModelNamed",
     PathValue::text,
     true,
     true,
     v(3, 1, 0),
     both_ppds,
     {},
     true,
     redorudar},
    {"BothPPDsDudBuild",
     PathValue::text,
     true,
     true,
     v(3, 1, 0, "DUD11x0"),
     both_ppds,
     {},
     true,
     dud},
    {"BothPPDsRedoRudarBuild",
     PathValue::text,
     true,
     true,
     v(3, 1, 0, "RedoRudar12"),
     both_ppds,
     {},
     true,
     redorudar},
    {"RedoRudarBuildWithoutItsPPD",
     PathValue::text,
     true,
     true,
     v(3, 1, 0, "RedoRudar12"),
     {dud_ppd},
     {295},
     false,
     none},
    {"UnknownModelNamed",
     PathValue::text,
     true,
     true,
     v(3, 1, 0, "Other"),
     both_ppds,
     {295},
     false,
     none},
};

class StartupChecksTest : public ::testing::TestWithParam<Row> {};

TEST_P(StartupChecksTest, DecidesAsTheTableSays) {
    const Row& row = GetParam();
    // Declared before the store, so it is destroyed after it: the database file lies inside this
    // folder.
    test_support::TempFolder temp;
    platform::RegistryStore store(temp / "registry.db");
    store_path(store, row.path);
    FakeFiles files;
    files.files.insert(row.ppds.begin(), row.ppds.end());
    if (row.program_exists)
        files.files.insert(program);
    FakeVersions versions;
    if (row.version)
        versions.versions[program] = *row.version;
    FakeLock lock;
    lock.free = row.lock_free;
    CollectedBoxes boxes;
    FixedCurrentFolder here;
    // The registry goes in as a pointer because it may be null, as a later test has it.
    const mendrel::InstallerServices services{&store, files, versions, lock, boxes, here};

    const mendrel::StartupResult result = mendrel::run_startup_checks(services);

    // The ids become whole boxes, text and caption, so comparing the lists checks the number and
    // order of the boxes as well as their wording.
    std::vector<ShownBox> expected;
    for (int id : row.messages)
        expected.push_back({mendrel::installer_string(id), "InstallMendrel"});
    EXPECT_EQ(boxes.shown, expected);
    EXPECT_EQ(result.open_window, row.window);
    EXPECT_EQ(result.press_model, row.model);
    // The folder is compared only where the window opens; the table makes no demand on it
    // otherwise.
    if (row.window) {
        EXPECT_EQ(result.install_folder, folder);
    }
}

// Each row's name becomes part of its test's name, so names must be unique and keep to letters,
// digits and underscores, or GoogleTest refuses them.
INSTANTIATE_TEST_SUITE_P(Rows, StartupChecksTest, ::testing::ValuesIn(rows),
                         [](const auto& info) { return std::string(info.param.name); });

// The program file, PPD and version are those of the RedoRudarPPD row, which opens the window, so
// the null registry is what leads to 295 here.
TEST(StartupChecks, AnUnopenedRegistryIsAServerNotInstalled) {
    FakeFiles files;
    files.files = {program, redorudar_ppd};
    FakeVersions versions;
    versions.versions[program] = v(3, 1, 0);
    FakeLock lock;
    CollectedBoxes boxes;
    FixedCurrentFolder here;
    const mendrel::InstallerServices services{nullptr, files, versions, lock, boxes, here};
    EXPECT_FALSE(mendrel::run_startup_checks(services).open_window);
    EXPECT_EQ(boxes.texts(), std::vector{mendrel::installer_string(295)});
}

// Both kinds of slash count as separators. A path whose only separator is its first character
// gives an empty folder, and a path without one comes back whole.
TEST(StartupChecks, TheInstallFolderIsThePathUpToItsLastSeparator) {
    const std::pair<std::string, std::string> cases[] = {
        {"/srv/server/VaronyxProfessionalServer", "/srv/server"},
        {"/VaronyxProfessionalServer", ""},
        {"C:\\Server\\Varonyx Professional Server.exe", "C:\\Server"},
        {"VaronyxProfessionalServer", "VaronyxProfessionalServer"},
    };
    for (const auto& [path, expected] : cases)
        EXPECT_EQ(mendrel::folder_of(path), expected) << path;
}

} // namespace
