/*
 * Checks which folders may be chosen for a given kind of use. The prefs are set up over the
 * fixture's program folder, then check_folder_use is asked about one folder and kind at a time; 0
 * accepts the folder and another number tells why it is refused. The kinds and the answers are
 * separate numberings: Saved Jobs is refused with 4 for kind 0 but accepted for kind 1.
 */
#include "core/HalvionPrefs.h"

#include "core/PrefsFixture.h"
#include "platform/Unicode.h"

namespace {

using FolderUseTest = test_support::PrefsFixture;

TEST_F(FolderUseTest, FoldersOfTheServerAndTheSystemAreRefused) {
    HalvionPrefs prefs;
    prefs.initialize(nullptr);
    const std::wstring base = program.wide() + L"/";
    // This folder lies beside the program folder, not inside it, and still counts as the server's
    // own.
    const std::wstring colour = program.path().parent_path().wstring() + L"/Color/Libraries";
    struct Case {
        std::wstring folder;
        int32_t kind;
        int32_t expected;
    };
    // A trailing slash and the case of letters make no difference. Saved Jobs itself is refused
    // but Saved Jobs/inner is not, just as /usr is refused and /usr/share is not.
    const Case cases[] = {
        {program.wide(), 0, 1},
        {base, 0, 1},
        {base + L"Resource", 0, 1},
        {base + L"Resource/Forms/Summary", 0, 1},
        {base + L"PostScript Support/fonts", 0, 1},
        {base + L"PostScript Temp", 0, 1},
        {base + L"Fonts/", 0, 1},
        {colour, 0, 1},
        {base + L"Plugins", 0, 1},
        {base + L"Plugins/HotFolderData", 0, 1},
        {base + L"Configuration", 0, 1},
        {base + L"Named Job Sets", 0, 1},
        {platform::fold_case(base + L"RESOURCE"), 0, 1},
        {base + L"Saved Jobs/", 0, 4},
        {base + L"Saved Jobs", 0, 4},
        {base + L"Saved Jobs/", 1, 0},
        {base + L"Previews/", 0, 3},
        {base + L"Previews/", 5, 0},
        {base + L"RIP'ed Pages", 0, 2},
        {base + L"RIP'ed Pages", 2, 0},
        {base + L"Temp Files/", 0, 5},
        {base + L"Temp Files/", 4, 0},
        {L"/", 0, 8},
        {L"/usr", 0, 8},
        {L"/usr/", 0, 8},
        {L"/usr/lib/", 0, 8},
        {L"/usr/lib", 0, 8},
        {L"/usr/share", 0, 0},
        {base + L"Hot Folder", 0, 0},
        {base + L"Saved Jobs/inner", 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(platform::to_utf8(c.folder) + " kind " + std::to_string(c.kind));
        EXPECT_EQ(prefs.check_folder_use(c.folder, c.kind), c.expected);
    }
    // The check goes through the folder getters, which make the folders.
    EXPECT_TRUE(std::filesystem::is_directory(program / "Previews"));
}

} // namespace
