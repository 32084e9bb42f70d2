// The install's file and folder moves on real files: the move table of both
// builds, failures reported as the report's lines, a fix on another file
// system, control-scale folders already moved, and the old place of those
// folders.

#include "InstalledServer.h"
#include "InstallerFakes.h"

#include "FileMoves.h"
#include "InstallerStrings.h"
#include "SystemServices.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <sys/stat.h>

namespace {

using namespace installer_test;
using test_support::read_file;

// Runs install_fix on real folders and checks its report text and where each file ended. Each file
// of a laid-out fix holds its own name as its text, so reading a target tells which source arrived
// there, and the server's old files begin with "old". The fixture supplies a real file system with
// fakes for the other services, and install points the current folder at the fix. Table tests call
// start_over for each case, then lay out the fix, damage it and install. The last two tests call
// the old-root function and the folder move directly.
struct Move {
    const char* source;
    const char* target;
};

// Where each file of a build must end, below the server's folder as it is
// spelt on disk ("psfs", "Strings.ENGLISH": found whatever the case).
const Move corvath_moves[] = {
    {"Corvath", "VaronyxProfessionalServer"},
    {"CorvathFrench.dll", "French.dll"},
    {"CorvathItalian.dll", "Italian.dll"},
    {"CorvathGerman.dll", "German.dll"},
    {"CorvathSpanish.dll", "Spanish.dll"},
    {"startup.ps", "psfs/startup.ps"},
    {"stdcmd.ps", "stdcmd.ps"},
    {"Corvathstrings.ENGLISH", "Strings.ENGLISH"},
    {"Corvathstrings.FRENCH", "strings.FRENCH"},
    {"Corvathstrings.ITALIAN", "strings.ITALIAN"},
    {"Corvathstrings.GERMAN", "strings.GERMAN"},
    {"Corvathstrings.SPANISH", "strings.SPANISH"},
    {"Corvathlogobar.jpg", "WebInterface/logobar.jpg"},
};
// The targets are those of the other table, row for row; the source names differ, except for the
// two .ps files, which both builds share.
const Move tesk_moves[] = {
    {"Tesk", "VaronyxProfessionalServer"},
    {"TeskFrench.dll", "French.dll"},
    {"TeskItalian.dll", "Italian.dll"},
    {"TeskGerman.dll", "German.dll"},
    {"TeskSpanish.dll", "Spanish.dll"},
    {"startup.ps", "psfs/startup.ps"},
    {"stdcmd.ps", "stdcmd.ps"},
    {"Teskstrings.ENGLISH", "Strings.ENGLISH"},
    {"Teskstrings.FRENCH", "strings.FRENCH"},
    {"Teskstrings.ITALIAN", "strings.ITALIAN"},
    {"Teskstrings.GERMAN", "strings.GERMAN"},
    {"Teskstrings.SPANISH", "strings.SPANISH"},
    {"Tesklogobar.jpg", "WebInterface/logobar.jpg"},
};

// The lines stand in the order of the first seven rows of the move tables. The later rows,
// catalogues and logo, fail without a line, so this is the whole report when no file moves.
const std::string seven_lines = "Exe failed to transfer.\r\n"
                                "French DLL failed to transfer.\r\n"
                                "Italian DLL failed to transfer.\r\n"
                                "German DLL failed to transfer.\r\n"
                                "Spanish DLL failed to transfer.\r\n"
                                "Startup failed to transfer.\r\n"
                                "Stdcmd failed to transfer.\r\n";

class FileMovesTest : public ::testing::Test {
protected:
    // The fix is found through the current folder, which is set anew at each call, so a test may
    // change fix beforehand. The result is the text of the report.
    std::string install(bool redorudar) {
        here.folder = fix.string();
        const mendrel::InstallerServices services{nullptr, files, versions, lock, boxes, here};
        return mendrel::install_fix(server.install_folder(), redorudar, services);
    }
    // A fresh installation and fix folder in root, for each case of a table.
    void start_over(const test_support::TempFolder& root) {
        // The root must outlive the case, since both paths lie in it; the tables therefore declare
        // it inside their loop, before this call.
        server = InstalledServer(root.path());
        fix = root / "fix";
    }
    // Both folders must have arrived with their contents, and the old root must be gone together
    // with its parent, the Color folder. The folder above that must stay, so the clean-up may
    // climb no further.
    void expect_scales_moved() {
        for (const char* scales : {"CMYKControlScales", "GrayscaleControlScales"})
            EXPECT_EQ(read_file(server.folder / "psfs" / scales / "Custom.eps"), scales);
        EXPECT_FALSE(fs::exists(server.old_root));
        EXPECT_FALSE(fs::exists(server.old_root.parent_path())) << "no empty Color folder stays";
        EXPECT_TRUE(fs::exists(server.old_root.parent_path().parent_path()))
            << "only the emptied folders go";
    }

    // Must stay the first member: server and fix are initialised from it, in the order of
    // declaration, and it is destroyed after them.
    test_support::TempFolder temp;
    InstalledServer server{temp.path()};
    fs::path fix = temp / "fix";
    mendrel::SystemFileSystem files;
    FakeVersions versions;
    FakeLock lock;
    CollectedBoxes boxes;
    FixedCurrentFolder here;
};

TEST_F(FileMovesTest, EachBuildMovesItsOwnFilesAndTheScaleFolders) {
    struct Build {
        const char* name;
        bool redorudar;
        std::span<const Move> moves;
        const char* other;
    };
    // Both fixes lie in one folder, so the flag alone decides which files are taken.
    for (const Build& build : {Build{"Corvath", true, corvath_moves, "Tesk"},
                               Build{"Tesk", false, tesk_moves, "Corvath"}}) {
        SCOPED_TRACE(build.name);
        test_support::TempFolder root;
        start_over(root);
        lay_out_fix(fix, build.name);
        lay_out_fix(fix, build.other);

        EXPECT_EQ(install(build.redorudar), "Install Successful.");
        for (const Move& move : build.moves) {
            // The text of the target is the source's name, which proves that the right file
            // replaced the old one.
            EXPECT_EQ(read_file(server.folder / move.target), move.source) << move.target;
            EXPECT_FALSE(fs::exists(fix / move.source)) << move.source << " was moved, not copied";
        }
        // The fix brings "strings.ENGLISH" and the server has "Strings.ENGLISH". A move that took
        // the fix's spelling would leave two catalogues side by side.
        EXPECT_FALSE(fs::exists(server.folder / "strings.ENGLISH"))
            << "the catalogue is replaced in the case it has on disk";
        EXPECT_TRUE(fs::exists(fix / build.other)) << "the other build's files stay";
        EXPECT_TRUE(fs::exists(fix / (std::string(build.other) + "strings.ENGLISH")));
        expect_scales_moved();
    }
}

TEST_F(FileMovesTest, FailedMovesOneToSevenAreReportedAndTheOthersAreNot) {
    struct Case {
        const char* name;
        std::vector<const char*> missing;
        std::string report;
    };
    // A missing language DLL or start-up file gives a note after an empty line, while a missing
    // program or stdcmd.ps is a failure. Notes do not spoil the success: with the Spanish DLL and
    // startup.ps absent the report still opens with "Install Successful." and the notes follow in
    // the order of the moves, not of this list.
    const Case cases[] = {
        {"ProgramMissing", {"Tesk"}, "Exe failed to transfer.\r\n"},
        // A file this project does not make is not a failure when it is absent.
        {"FrenchAndStdcmdMissing",
         {"TeskFrench.dll", "stdcmd.ps"},
         "Stdcmd failed to transfer.\r\n\r\nFrench DLL is not part of this build.\r\n"},
        {"SpanishAndStartupMissing",
         {"startup.ps", "TeskSpanish.dll"},
         "Install Successful.\r\n\r\nSpanish DLL is not part of this build.\r\nStartup is not part "
         "of this build.\r\n"},
        {"CataloguesAndLogoMissing",
         {"Teskstrings.ENGLISH", "Teskstrings.FRENCH", "Teskstrings.ITALIAN", "Teskstrings.GERMAN",
          "Teskstrings.SPANISH", "Tesklogobar.jpg"},
         "Install Successful."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test_support::TempFolder root;
        start_over(root);
        lay_out_fix(fix, "Tesk");
        for (const char* name : c.missing)
            fs::remove(fix / name);
        EXPECT_EQ(install(false), c.report);
        // A failed move stops none of the others.
        for (const Move& move : tesk_moves) {
            const bool was_missing =
                std::find_if(c.missing.begin(), c.missing.end(), [&](const char* m) {
                    // Turned into a string so that the characters are compared and not the two
                    // pointers.
                    return std::string(m) == move.source;
                }) != c.missing.end();
            // Both directions in one check: a file that was there must have arrived, and for one
            // that was missing the target must not hold the fix's text.
            EXPECT_EQ(read_file(server.folder / move.target) == move.source, !was_missing)
                << move.target;
        }
        expect_scales_moved();
    }
}

// Target folders are not created by the install. A move without one fails by itself, and its
// source stays in the fix.
TEST_F(FileMovesTest, ATargetWhoseFolderIsMissingFailsAndLeavesTheRestMoved) {
    lay_out_fix(fix, "Tesk");
    fs::remove_all(server.folder / "psfs");
    fs::remove_all(server.folder / "WebInterface");
    // Without "psfs" neither "startup.ps" nor the scale folders have a place;
    // the logo's failure is silent.
    EXPECT_EQ(install(false), "Startup failed to transfer.\r\n"
                              "CMYKColorScales directory failed.\r\n"
                              "GrayscaleColorScales directory failed.\r\n");
    EXPECT_EQ(read_file(server.program()), "Tesk");
    EXPECT_EQ(read_file(server.folder / "stdcmd.ps"), "stdcmd.ps")
        << "the start-up file goes beside the program";
    EXPECT_TRUE(fs::exists(fix / "startup.ps"));
    EXPECT_TRUE(fs::exists(fix / "Tesklogobar.jpg"));
    // A scale folder that could not be moved keeps its contents at the old place, so nothing is
    // lost by the failure.
    EXPECT_EQ(read_file(server.old_root / "CMYKControlScales" / "Custom.eps"), "CMYKControlScales");
}

// A folder on another file system than the test's temporary folders, for
// the fix run from another volume (a CD); empty when there is none.
class OtherFileSystemFolder {
public:
    // Compares the device numbers of both places. When /dev/shm is absent, is the same file system
    // or refuses a new folder, the path stays empty, and the tests take that as the sign to skip.
    explicit OtherFileSystemFolder(const fs::path& than) {
        // The word struct is needed, because the function stat hides the type of the same name.
        struct stat ours {
        }, shm{};
        if (stat(than.c_str(), &ours) != 0 || stat("/dev/shm", &shm) != 0 ||
            ours.st_dev == shm.st_dev)
            return;
        std::string pattern = "/dev/shm/varonyx-installer-XXXXXX";
        // mkdtemp writes the final name over the six X in place, so it needs a writable buffer and
        // not a literal.
        if (mkdtemp(pattern.data()) != nullptr)
            path_ = pattern;
    }
    ~OtherFileSystemFolder() {
        // With an error code remove_all reports a failed removal there instead of throwing from a
        // destructor.
        std::error_code ec;
        if (!path_.empty())
            fs::remove_all(path_, ec);
    }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The files would have to cross from one file system to the other, and the install does not copy
// them. The scale folders move within the server's own file system, so they still succeed.
TEST_F(FileMovesTest, AFixOnAnotherFileSystemFailsMovesOneToSevenAndStillMovesTheFolders) {
    OtherFileSystemFolder cd(temp.path());
    if (cd.path().empty())
        GTEST_SKIP() << "no second file system at /dev/shm";
    fix = cd.path() / "fix";
    lay_out_fix(fix, "Tesk");
    EXPECT_EQ(install(false), seven_lines);
    for (const Move& move : tesk_moves)
        EXPECT_TRUE(fs::exists(fix / move.source)) << move.source << " stays where it was";
    // A failed move must not have removed or emptied the old target first; the server keeps its
    // working files.
    EXPECT_EQ(read_file(server.program()), "old VaronyxProfessionalServer");
    EXPECT_EQ(read_file(server.folder / "Strings.ENGLISH"), "old Strings.ENGLISH");
    EXPECT_FALSE(fs::exists(server.folder / "psfs" / "startup.ps"));
    expect_scales_moved();
}

TEST_F(FileMovesTest, ScaleFoldersAlreadyInPsfsRefuseTheInstallAndMoveNothing) {
    for (const char* present : {"CMYKControlScales", "GrayscaleControlScales"}) {
        SCOPED_TRACE(present);
        test_support::TempFolder root;
        start_over(root);
        lay_out_fix(fix, "Tesk");
        // An empty folder is enough for the refusal, and one of the two is enough as well.
        fs::create_directories(server.folder / "psfs" / present);

        const std::string refusal = install(false);
        // The refusal names the folder found in place and the old root. It comes before any move,
        // so the fix, the program and both old scale folders are checked as untouched below.
        EXPECT_EQ(refusal,
                  mendrel::folders_in_place_text({server.install_folder() + "/psfs/" + present},
                                                 server.old_root.string()));
        EXPECT_NE(refusal.find(server.old_root.string()), std::string::npos) << "where to put them";
        for (const Move& move : tesk_moves)
            EXPECT_TRUE(fs::exists(fix / move.source)) << move.source;
        EXPECT_EQ(read_file(server.program()), "old VaronyxProfessionalServer");
        EXPECT_TRUE(fs::exists(server.old_root / "CMYKControlScales" / "Custom.eps"));
        EXPECT_TRUE(fs::exists(server.old_root / "GrayscaleControlScales" / "Custom.eps"));
    }
}

TEST_F(FileMovesTest, MissingOldScaleFoldersAreReportedAfterTheFiles) {
    lay_out_fix(fix, "Tesk");
    // One failure of each kind, to show the order of the report: lines for files first, then lines
    // for folders.
    fs::remove(fix / "Tesk");
    fs::remove_all(server.old_root / "GrayscaleControlScales");
    EXPECT_EQ(install(false),
              "Exe failed to transfer.\r\nGrayscaleColorScales directory failed.\r\n");
    EXPECT_TRUE(fs::exists(server.folder / "psfs" / "CMYKControlScales" / "Custom.eps"));
    // The Grayscale folder was removed above and the CMYK one has moved away, so the root is empty
    // and goes, although one of the folder moves failed.
    EXPECT_FALSE(fs::exists(server.old_root)) << "emptied by the move that worked";
}

TEST_F(FileMovesTest, ANonEmptyOldRootStays) {
    lay_out_fix(fix, "Tesk");
    // A file the install does not know keeps the old root from being removed. That is no failure,
    // and the report stays plain.
    test_support::write_file(server.old_root / "Readme.txt");
    EXPECT_EQ(install(false), "Install Successful.");
    EXPECT_TRUE(fs::exists(server.old_root / "Readme.txt"));
}

TEST_F(FileMovesTest, WithoutItsCurrentFolderNoFileMoves) {
    lay_out_fix(fix, "Tesk");
    const mendrel::InstallerServices services{nullptr, files, versions, lock, boxes, here};
    // The fixture's install is not used here, as it would set the folder again. The file moves
    // need the current folder to find the fix; the scale folders are found from the server's
    // folder and still move.
    here.folder.reset();
    EXPECT_EQ(mendrel::install_fix(server.install_folder(), false, services), seven_lines);
    EXPECT_EQ(read_file(server.program()), "old VaronyxProfessionalServer");
    expect_scales_moved();
}

TEST(OldControlScaleRoot, TheProductFolderGivesWayToItsParentAndAnyOtherFolderIsKeptWhole) {
    struct Case {
        const char* folder;
        // What stripping every trailing character found in the product
        // name made of it, which glued names together.
        const char* stripped;
        const char* expected;
    };
    // Stripping cuts "/D/Lars" to "/D/L", as a, r and s occur in the product name, and
    // "/srv/Server" to "/srv/". The expected result compares the whole last name instead: it is
    // dropped when it is the product's and kept otherwise. For an empty folder the path begins at
    // the root.
    const Case cases[] = {
        {"/srv/Varonyx Professional Server", "/srv/Color/ControlScales",
         "/srv/Color/ControlScales"},
        {"/D/Lars", "/D/LColor/ControlScales", "/D/Lars/Color/ControlScales"},
        {"/srv/Install1", "/srv/Install1Color/ControlScales", "/srv/Install1/Color/ControlScales"},
        {"/srv/Server", "/srv/Color/ControlScales", "/srv/Server/Color/ControlScales"},
        {"/Varonyx Professional Server", "/Color/ControlScales", "/Color/ControlScales"},
        {"", "Color/ControlScales", "/Color/ControlScales"},
    };
    for (const Case& c : cases) {
        const std::string root = mendrel::old_control_scale_root(c.folder);
        // The stripped form is not compared; it appears in the message of a failure, to show
        // whether the old rule has come back.
        EXPECT_EQ(root, c.expected) << c.folder << " (stripping gave " << c.stripped << ")";
    }
}

TEST(SystemFileSystem, AFolderMovesAcrossFileSystemsWholeAndNeverOverAnother) {
    test_support::TempFolder temp;
    OtherFileSystemFolder other(temp.path());
    if (other.path().empty())
        GTEST_SKIP() << "no second file system at /dev/shm";
    // A nested folder with a file at each level, so that a move which takes the top level alone
    // would be noticed.
    fs::create_directories(temp / "scales" / "sub");
    test_support::write_file(temp / "scales" / "a.eps", "a");
    test_support::write_file(temp / "scales" / "sub" / "b.eps", "b");
    mendrel::SystemFileSystem files;

    // An empty folder at the target counts as taken too. The move returns false and the source
    // stays complete, ready for the second try under a free name.
    fs::create_directories(other.path() / "taken");
    EXPECT_FALSE(files.move_folder((temp / "scales").string(), (other.path() / "taken").string()));
    EXPECT_TRUE(fs::exists(temp / "scales" / "sub" / "b.eps"));

    ASSERT_TRUE(files.move_folder((temp / "scales").string(), (other.path() / "moved").string()));
    EXPECT_EQ(read_file(other.path() / "moved" / "a.eps"), "a");
    EXPECT_EQ(read_file(other.path() / "moved" / "sub" / "b.eps"), "b");
    // Across file systems the source has to be removed separately once its contents have arrived;
    // a copy left behind would fail here.
    EXPECT_FALSE(fs::exists(temp / "scales"));
    // Nothing with the ending ".moving" may remain beside the target after a successful move.
    EXPECT_FALSE(fs::exists(other.path() / "moved.moving"));
}

} // namespace
