/*
 * Checks HalvionPrefs and its folder storage against a registry that starts fresh for each test.
 * The tests prepare stored values, call initialize() to load them, use the setters and then
 * compare the object with the registry. Number and bool setters only mark a value as dirty until
 * commit() writes it, while the language, the counters and the folder paths are written at once.
 * Only one HalvionPrefs may exist at a time, so a test that reloads has to end the first object
 * before it makes the second.
 */
#include "core/HalvionPrefs.h"

#include "core/CRoles.h"
#include "core/PrefsFixture.h"
#include "core/RolesValue.h"
#include "core/WinHVPrefImp.h"
#include "foundation/osl_exception.h"

#include <algorithm>
#include <fstream>
#include <set>
#include <stdexcept>
#include <thread>
#include <vector>

namespace {

namespace fs = std::filesystem;
using test_support::PrefsFixture;

// One preference that is stored as a number; for a bool the default is given as 0 or 1, the form
// it has in the registry.
struct IntPreference {
    const wchar_t* key;
    int32_t default_value;
    int32_t bit;
};

// Every int and bool preference with its default and dirty bit.
const IntPreference int_preferences[] = {
    {L"DisplayUnits", 1, 1},
    {L"KeepSpooledFiles", 0, 2},
    {L"RIPedFilesDays", 14, 3},
    {L"RIPedFilesSpace", 2000, 4},
    {L"SpooledFilesDays", 14, 5},
    {L"SpooledFilesSpace", 2000, 6},
    {L"UnattendedOperation", 0, 7},
    {L"RippingFlag", 1, 14},
    {L"IndividualSeps", 0, 15},
    {L"CPSIInitialAllocation", 40, 16},
    {L"CPSIIncrementalAllocation", 0, 17},
    {L"CPSIRasterBufferSize", 4, 18},
    {L"QueueItems", 40, 19},
    {L"JobSlugSetup", 0xFFFF, 20},
    {L"AutoConvert", 0, 21},
    {L"UseBestMedia", 0, 22},
    {L"UseCIDFonts", 0, 23},
};

using PrefsTest = PrefsFixture;

TEST_F(PrefsTest, AnEmptyRegistryGetsEveryDefaultWrittenAndTheFoldersMade) {
    HalvionPrefs prefs;
    ASSERT_TRUE(prefs.initialize(nullptr));

    for (const auto& p : int_preferences) {
        SCOPED_TRACE(p.key);
        // A missing value comes back as nullopt, which equals no number, so this fails for an
        // absent default as well as for a wrong one.
        EXPECT_EQ(stored_int(p.key), p.default_value);
    }
    EXPECT_EQ(prefs.get_queue_items(), 40);
    EXPECT_TRUE(prefs.get_ripping_flag());
    EXPECT_EQ(prefs.get_job_slug_setup(), 0xFFFF);
    // initialize() has written the defaults itself, so nothing is left for a commit.
    EXPECT_EQ(prefs.get_dirty_set(), 0u);
    // Counters and strings reach the registry only through their own operations.
    for (const wchar_t* key :
         {L"JobListKey", L"PrintListKey", L"InputListKey", L"JobArchiveListKey"})
        EXPECT_FALSE(stored_int(key).has_value()) << platform::to_utf8(key);
    EXPECT_FALSE(stored_string(L"LanguagePreference").has_value());
    EXPECT_EQ(prefs.get_language(), L"");
    EXPECT_FALSE(stored_string(L"Roles").has_value());

    for (const auto& folder : WinHVPrefImp::folder_preferences) {
        SCOPED_TRACE(folder.key);
        // This preference gets no stored default, and the check further down shows that its folder
        // is not made either.
        if (std::wstring(folder.key) == L"VarlProofingPath")
            EXPECT_FALSE(stored_string(folder.key).has_value());
        else
            EXPECT_EQ(stored_string(folder.key), folder.default_value);
    }
    for (const char* made :
         {"Saved Jobs", "Temp Files", "RIP'ed Pages", "Archived Jobs", "Configuration"})
        EXPECT_TRUE(fs::is_directory(program / made)) << made;
    EXPECT_FALSE(fs::exists(program / "Previews"));
    EXPECT_FALSE(fs::exists(program / "VarlProofing"));

    const std::wstring configuration = program.wide() + L"/Configuration/";
    EXPECT_EQ(prefs.get_job_list_file(), configuration + L"jlist.dat");
    EXPECT_EQ(prefs.get_printer_list_file(), configuration + L"plist.dat");
    EXPECT_EQ(prefs.get_input_list_file(), configuration + L"ilist.dat");
    EXPECT_EQ(prefs.get_job_log_file(), configuration + L"jlog.txt");
    EXPECT_EQ(prefs.get_system_log_file(), configuration + L"slog.txt");
}

TEST_F(PrefsTest, ValuesSurviveACommitAndAReload) {
    {
        // The inner block ends this object before the next one is made. What the second object
        // shows can then only have come from the registry.
        HalvionPrefs prefs;
        prefs.initialize(nullptr);
        prefs.set_queue_items(12);
        prefs.set_keep_spooled_files(true);
        prefs.set_ripping_flag(false);
        prefs.set_cpsi_raster_buffer_size(9);
        prefs.set_use_cid_fonts(true);
        // The constant is a bit position and not a mask, hence the shift. With position 19, as in
        // the table above, the mask is 0x80000.
        EXPECT_NE(prefs.get_dirty_set() & (1u << HalvionPrefs::bit_queue_items), 0u);
        EXPECT_TRUE(prefs.commit());
        // Written at once, without a commit.
        prefs.set_language(L"French");
        prefs.set_last_color_library(L"Library A");
        prefs.set_last_color_tweak(L"Tweak B");
        prefs.hv_storage().set_archive_path(L"/srv/archives/");
    }
    HalvionPrefs prefs;
    prefs.initialize(nullptr);
    EXPECT_EQ(prefs.get_queue_items(), 12);
    EXPECT_TRUE(prefs.get_keep_spooled_files());
    EXPECT_FALSE(prefs.get_ripping_flag());
    EXPECT_EQ(prefs.get_cpsi_raster_buffer_size(), 9);
    EXPECT_TRUE(prefs.get_use_cid_fonts());
    EXPECT_EQ(prefs.get_language(), L"French");
    EXPECT_EQ(prefs.get_last_color_library(), L"Library A");
    EXPECT_EQ(prefs.get_last_color_tweak(), L"Tweak B");
    EXPECT_EQ(prefs.hv_storage().get_archive_path(), L"/srv/archives/");
}

TEST_F(PrefsTest, OnlyMarkedValuesAreWritten) {
    HalvionPrefs prefs;
    prefs.initialize(nullptr);
    // The object still holds 40 for this value and has not marked it. A commit that wrote
    // everything would put 40 back over the 77.
    store_int(L"QueueItems", 77); // another program's change
    prefs.set_riped_files_days(3);
    prefs.commit();
    EXPECT_EQ(stored_int(L"RIPedFilesDays"), 3);
    EXPECT_EQ(stored_int(L"QueueItems"), 77);
}

TEST_F(PrefsTest, AnyNonZeroStoredValueIsTrue) {
    // Both values are stored before initialize(), which keeps what it finds: 7 reads as true, and
    // the 0 holds against a default of 1.
    store_int(L"KeepSpooledFiles", 7);
    store_int(L"RippingFlag", 0);
    HalvionPrefs prefs;
    prefs.initialize(nullptr);
    EXPECT_TRUE(prefs.get_keep_spooled_files());
    EXPECT_FALSE(prefs.get_ripping_flag());
}

TEST_F(PrefsTest, CountersHandOutOneAboveTheStoredValue) {
    HalvionPrefs prefs;
    prefs.initialize(nullptr);
    // A counter without a stored value counts as 1, so the first id is 2.
    EXPECT_EQ(prefs.get_job_list_key(), 2);
    EXPECT_EQ(stored_int(L"JobListKey"), 2);
    // Setting an id stores the next number if that raises the counter: 7 stores 8, while 3 would
    // give 4 and changes nothing. The next id handed out is then 9.
    prefs.set_job_list_key(7);
    EXPECT_EQ(stored_int(L"JobListKey"), 8);
    prefs.set_job_list_key(3);
    EXPECT_EQ(stored_int(L"JobListKey"), 8);
    EXPECT_EQ(prefs.get_job_list_key(), 9);
    // An id beyond the signed range still raises the counter (unsigned comparison).
    prefs.set_print_list_key(-5);
    EXPECT_EQ(stored_int(L"PrintListKey"), -4);
    EXPECT_EQ(prefs.get_job_archive_list_key(), 2);
    EXPECT_EQ(prefs.get_input_list_key(), 2);
}

TEST_F(PrefsTest, CountersGiveDistinctIdsAcrossThreads) {
    HalvionPrefs prefs;
    prefs.initialize(nullptr);
    constexpr int threads = 4, ids_each = 50;
    // Every inner vector exists before the threads start and is filled by one worker only, so the
    // recording needs no lock and the counter is the only thing shared.
    std::vector<std::vector<int32_t>> taken(threads);
    std::vector<std::thread> workers;
    for (int t = 0; t < threads; ++t)
        workers.emplace_back([&, t] {
            for (int i = 0; i < ids_each; ++i)
                taken[t].push_back(prefs.get_job_list_key());
        });
    for (auto& w : workers)
        w.join();
    std::set<int32_t> all;
    for (const auto& ids : taken)
        all.insert(ids.begin(), ids.end());
    // The set drops duplicates, so it reaches 200 entries only if no id was given out twice.
    EXPECT_EQ(all.size(), static_cast<size_t>(threads * ids_each));
    // Counting starts from 1, so 200 calls hand out 2 to 201 and leave 201 stored. A lost update
    // would leave a lower number.
    EXPECT_EQ(stored_int(L"JobListKey"), 1 + threads * ids_each);
}

TEST_F(PrefsTest, DisplayUnitNames) {
    HalvionPrefs prefs;
    prefs.initialize(nullptr);
    EXPECT_EQ(HalvionPrefs::get_display_unit_names(),
              (std::vector<std::wstring>{L"in", L"cm", L"pixels"}));
    // Unit numbers start at 1, for "in", and end at 3. Numbers outside that range give a single
    // blank instead of failing.
    EXPECT_EQ(HalvionPrefs::get_display_unit_name(0), L" ");
    EXPECT_EQ(HalvionPrefs::get_display_unit_name(4), L" ");
    EXPECT_EQ(HalvionPrefs::get_display_unit_name(2), L"cm");

    prefs.set_display_units_by_name(L"pixels");
    EXPECT_EQ(prefs.get_display_units(), 3);
    EXPECT_EQ(prefs.get_display_units_name(), L"pixels");
    // The commit clears the dirty bit, so the bit seen at the end can only come from the next
    // call. That call gives an unknown name, which falls back to unit 1.
    prefs.commit();
    prefs.set_display_units_by_name(L"furlongs");
    EXPECT_EQ(prefs.get_display_units(), 1);
    EXPECT_NE(prefs.get_dirty_set() & (1u << HalvionPrefs::bit_display_units), 0u);
}

TEST_F(PrefsTest, ResetToDefaultsKeepsTheInterpreterMemoryValuesButWritesThem) {
    HalvionPrefs prefs;
    prefs.initialize(nullptr);
    prefs.set_cpsi_initial_allocation(99);
    prefs.set_queue_items(5);
    prefs.commit();
    // Memory now holds 99 and the registry 1. The reset leaves the 99 alone but writes it, so the
    // registry follows the object, while QueueItems goes back to 40 in both. No commit() is needed
    // afterwards.
    store_int(L"CPSIInitialAllocation", 1); // changed behind its back
    prefs.reset_to_defaults();
    EXPECT_EQ(prefs.get_queue_items(), 40);
    EXPECT_EQ(stored_int(L"QueueItems"), 40);
    EXPECT_EQ(prefs.get_cpsi_initial_allocation(), 99);
    EXPECT_EQ(stored_int(L"CPSIInitialAllocation"), 99);
    EXPECT_EQ(prefs.get_language(), L"English");
    EXPECT_EQ(prefs.get_dirty_set(), 0u);
}

TEST_F(PrefsTest, ASecondInstanceIsRefused) {
    HalvionPrefs prefs;
    // The object enters itself in the_prefs on construction, before initialize() is called.
    EXPECT_EQ(the_prefs, &prefs);
    try {
        HalvionPrefs second;
        FAIL() << "a second instance was made";
    } catch (const std::logic_error& e) {
        EXPECT_STREQ(e.what(), "Can't create a second instance of HalvionPrefs.");
    }
    // The refused construction must not have changed or cleared the pointer to the first object.
    EXPECT_EQ(the_prefs, &prefs);
}

TEST_F(PrefsTest, InitializeLoadsOnceAndRefreshesTheSharedTexts) {
    HalvionPrefs prefs;
    prefs.initialize(nullptr);
    EXPECT_EQ(HalvionPrefs::get_unset_choice_text(), L"None");
    EXPECT_EQ(HalvionPrefs::get_uncorrected_text(), L"Uncorrected");
    // The stored 3 is ignored by the second initialize(), which does not read the values again, so
    // the object keeps 40.
    store_int(L"QueueItems", 3);
    prefs.initialize(nullptr);
    EXPECT_EQ(prefs.get_queue_items(), 40);
}

// Covers three kinds of folder value: an absolute path stays as it is, a relative one is put
// behind the base folder, and one that is not stored takes its relative default there.
TEST_F(PrefsTest, FolderValuesResolveAgainstTheBaseFolder) {
    store_string(L"SavedJobsPath", L"/var/spool/varonyx/");
    store_string(L"TempFilesPath", L"Scratch/");
    const std::wstring base = program.wide() + L"/elsewhere/";
    fs::create_directories(program / "elsewhere");
    HalvionPrefs prefs;
    // The folder part of the given file path is the base folder.
    prefs.initialize((base + L"server").c_str());
    auto& storage = prefs.hv_storage();
    EXPECT_EQ(storage.get_saved_jobs_path(), L"/var/spool/varonyx/");
    EXPECT_EQ(storage.get_temp_files_path(), base + L"Scratch/");
    EXPECT_EQ(storage.get_riped_pages_path(), base + L"RIP'ed Pages/");
    EXPECT_EQ(storage.resolve_relative(L"Configuration"), base + L"Configuration");
    EXPECT_TRUE(fs::is_directory(program / "elsewhere" / "Scratch"));
    EXPECT_EQ(prefs.get_job_list_file(), base + L"Configuration/jlist.dat");
}

TEST_F(PrefsTest, AFolderThatCannotBeMadeFallsBackToItsDefault) {
    HalvionPrefs prefs;
    prefs.initialize(nullptr);
    // A regular file stands where a parent folder would be needed, so no folder can be made below
    // it.
    std::ofstream(program / "blocker") << "a file";
    prefs.hv_storage().set_saved_jobs_path(program.wide() + L"/blocker/jobs/");
    // Asking for the folder is what triggers the fallback. It also replaces the stored path with
    // the relative default, so the bad path is not tried again.
    EXPECT_EQ(prefs.get_saved_jobs_folder(), program.wide() + L"/Saved Jobs/");
    EXPECT_EQ(stored_string(L"SavedJobsPath"), L"Saved Jobs/");

    prefs.hv_storage().set_archive_path(program.wide() + L"/blocker/archive/");
    // The archive folder has no fallback: asked to make it, the call throws. With false the path
    // is returned as set, without an attempt to make it.
    EXPECT_THROW(prefs.get_archive_folder(true), osl_exception);
    EXPECT_EQ(prefs.get_archive_folder(false), program.wide() + L"/blocker/archive/");
}

TEST_F(PrefsTest, DataFoldersOfTheProgramFolder) {
    HalvionPrefs prefs;
    prefs.initialize(nullptr);
    EXPECT_EQ(prefs.get_named_job_sets_folder(true), program.wide() + L"/Named Job Sets");
    EXPECT_TRUE(fs::is_directory(program / "Named Job Sets"));
    // "::Color" is the folder beside the base folder.
    fs::create_directories(program / "inner");
    fs::create_directories(program / "Color");
    const std::wstring inner = program.wide() + L"/inner";
    // The path is in colon form: the leading "::" goes up from inner to the folder that holds it,
    // and the single colon separates two names. The text is returned in that form, while the
    // folder on disk is Color/ColorTargetAdjustments.
    EXPECT_EQ(prefs.get_color_target_adjustments_folder(true, inner.c_str()),
              L"::Color:ColorTargetAdjustments");
    EXPECT_TRUE(fs::is_directory(program / "Color" / "ColorTargetAdjustments"));
}

} // namespace
