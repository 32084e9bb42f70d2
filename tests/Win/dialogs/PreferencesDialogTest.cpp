// The Preferences dialog over real preferences and a registry of the test's
// own: where its sheet sits, Cancel and a refusing page storing nothing, the
// job slug's bits, the language told and taken at the next start, the cache
// limits, folders browsed (a missing one made) and a refused folder store,
// and the Roles page's warning and passwords, which reach the store only as
// verifiers.

#include "PrefsDialogFixture.h"

#include "Win/dialogs/CChangePasswordDlg.h"
#include "Win/dialogs/CPasswordWarningDlg.h"
#include "Win/dialogs/CTabbedPrefsDialog.h"
#include "Win/dialogs/WinSysPreferences.h"
#include "Win/views/CPathDialog.h"
#include "Win/views/CStaticFilespec.h"
#include "core/CRoles.h"
#include "core/LanguageSelector.h"
#include "core/RolesValue.h"
#include "core/WinHVPrefImp.h"
#include "foundation/TextCatalogue.h"
#include "support/WidePath.h"

#include <QLineEdit>
#include <QPushButton>

#include <clocale>
#include <filesystem>
#include <fstream>
#include <future>
#include <thread>

namespace {

using namespace prefs_test;
namespace fs = std::filesystem;

// Positions of the pages on the sheet, as set_active_page() takes them and active_index() returns
// them.
constexpr int general_page = 0;
constexpr int cache_page = 1;
constexpr int paths_page = 2;
constexpr int roles_page = 3;

// Adds short ways to the pages and edits of the dialog. The tests act inside run(), while the
// dialog is open, and afterwards compare the live preferences and roles with what the registry
// holds.
class PreferencesDialogTest : public PrefsDialogFixture {
protected:
    // Turns to the page as the user does; false when the page in front refused.
    static bool turn_to(CTabbedPrefsDialog& d, int page) { return d.tabs().set_active_page(page); }
    // Gives null when the control is no line edit, so id must name one.
    static QLineEdit* edit(ui::PropertyPage& page, int id) {
        return qobject_cast<QLineEdit*>(page.controls().control(id));
    }
    // Tells after a click on OK whether the dialog took the values (closed) or refused them (still
    // open).
    static bool is_open(CTabbedPrefsDialog& d) { return d.isVisible(); }
};

TEST_F(PreferencesDialogTest, ItOpensOnGeneralItsSheetAbovethePlaceholderAndCancelStoresNothing) {
    // Compared again at the end: the set need not be empty at the start, it just must not grow.
    const uint32_t dirty_before = prefs_.get_dirty_set();
    CTabbedPrefsDialog d(nullptr);
    const int result = run(d, [&] {
        EXPECT_EQ(d.tabs().active_index(), general_page);
        const QWidget* placeholder = d.controls().control(prefs_dialog_id::placeholder);
        EXPECT_FALSE(placeholder->isVisible());
        // The sheet takes its place from the hidden placeholder control, 12 pixels higher.
        EXPECT_EQ(d.sheet().pos(), QPoint(placeholder->x(), placeholder->y() - 12));
        EXPECT_LE(d.sheet().geometry().bottom(), d.controls().control(ui::id_ok)->y())
            << "the sheet stays clear of the buttons";
        widget_test::render(d, "preferences_general");

        ui::ControlMap& general = d.general().controls();
        // One value is changed on each of three pages, so a Cancel that let any of them store at
        // once would be noticed below.
        EXPECT_TRUE(general.choose(prefs_general_id::display_units, 2));
        general.set_check(prefs_general_id::best_media, 1);
        ASSERT_TRUE(turn_to(d, cache_page));
        // The lengths fit the ranges: three digits hold up to 365 days, five up to 99999
        // megabytes.
        EXPECT_EQ(edit(d.cache(), prefs_cache_id::input_days)->maxLength(), 3);
        EXPECT_EQ(edit(d.cache(), prefs_cache_id::input_megabytes)->maxLength(), 5);
        EXPECT_EQ(edit(d.cache(), prefs_cache_id::riped_days)->maxLength(), 3);
        EXPECT_EQ(edit(d.cache(), prefs_cache_id::riped_megabytes)->maxLength(), 5);
        EXPECT_FALSE(d.cache().controls().is_shown(prefs_cache_id::keep_spooled));
        d.cache().controls().set_text(prefs_cache_id::input_days, L"30");
        widget_test::render(d, "preferences_cache");
        ASSERT_TRUE(turn_to(d, paths_page));
        widget_test::render(d, "preferences_paths");
        ASSERT_TRUE(turn_to(d, roles_page));
        widget_test::render(d, "preferences_roles");
        d.roles().controls().set_check(prefs_roles_id::always_administrator, 1);
        d.controls().click(ui::id_cancel);
    });
    EXPECT_EQ(result, ui::id_cancel);
    // The values from before the dialog: display units 1, though the third entry was chosen, and
    // 14 days, though 30 was typed.
    EXPECT_EQ(prefs_.get_display_units(), 1);
    EXPECT_FALSE(prefs_.get_use_best_media());
    EXPECT_EQ(prefs_.get_spooled_files_days(), 14);
    EXPECT_EQ(prefs_.get_dirty_set(), dirty_before);
    EXPECT_FALSE(get_roles().is_changed());
}

// A bad value on any page keeps the dialog open, that page in front with the
// value in focus, and stores nothing of any page; put right, OK stores all.
TEST_F(PreferencesDialogTest, ARefusedValueOnAnyPageStoresNothingOfAnyPage) {
    struct Case {
        const char* name;
        int page;
        // A null bad marks the job slug case. An empty message means that a box must come but its
        // wording is not compared.
        int field; // an edit of the cache page, or a job slug box to clear
        const wchar_t* bad;
        std::wstring message;
    };
    // 0 and 366 lie just outside 1 to 365, and 0 just below the megabytes' range. The last case
    // has no wrong text to type; there the fault is that no item is ticked at all.
    const std::vector<Case> cases = {
        {"no days", cache_page, prefs_cache_id::input_days, L"0",
         L"Enter a whole number from 1 to 365."},
        {"a year and a day", cache_page, prefs_cache_id::riped_days, L"366",
         L"Enter a whole number from 1 to 365."},
        {"no megabytes", cache_page, prefs_cache_id::riped_megabytes, L"0",
         L"Enter a whole number from 1 to 99999."},
        {"not a number", cache_page, prefs_cache_id::input_megabytes, L"lots", L""},
        {"no job slug item", general_page, prefs_general_id::document_name, nullptr, get_text(484)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CTabbedPrefsDialog d(nullptr);
        run(d, [&] {
            // The entries count from 0 and the stored value from 1, so entry 1 must be stored as 2
            // once OK succeeds.
            d.general().controls().choose(prefs_general_id::display_units, 1);
            // Unticks the items one by one until none is left; a single tick is enough to put it
            // right later.
            if (c.bad == nullptr)
                for (int id : {prefs_general_id::document_name, prefs_general_id::user_name,
                               prefs_general_id::media_type, prefs_general_id::colour_target,
                               prefs_general_id::page_number, prefs_general_id::job_id})
                    d.general().controls().set_check(id, 0);
            // A page never shown stores nothing, so the roles page is visited and changed here. It
            // comes after the faulty page in order, which lets the test see whether later pages
            // were stored too early.
            ASSERT_TRUE(turn_to(d, roles_page));
            d.roles().controls().set_check(prefs_roles_id::enable_roles, 1);
            d.roles().controls().set_selection(prefs_roles_id::start_role, 1);
            ASSERT_TRUE(turn_to(d, cache_page));
            // A good value first; in the "no days" case the bad value then overwrites this same
            // field.
            d.cache().controls().set_text(prefs_cache_id::input_days, L"21");
            if (c.bad != nullptr)
                d.cache().controls().set_text(c.field, c.bad);

            // Clicked with the cache page in front, so in the job slug case the dialog itself has
            // to turn back to General.
            d.controls().click(ui::id_ok);
            ASSERT_TRUE(is_open(d));
            const std::vector<Box> boxes = take_boxes();
            ASSERT_EQ(boxes.size(), 1u);
            if (!c.message.empty()) {
                EXPECT_EQ(boxes[0].text, c.message);
            }
            EXPECT_EQ(d.tabs().active_index(), c.page);
            ui::ControlMap& page =
                c.page == cache_page ? d.cache().controls() : d.general().controls();
            EXPECT_TRUE(page.has_focus(c.field));
            // Nothing may be stored until every page has agreed. These checks cover a page before
            // the faulty one, the cache page itself and a page after it.
            EXPECT_EQ(prefs_.get_display_units(), 1) << "an earlier page's value stored";
            EXPECT_EQ(prefs_.get_spooled_files_days(), 14);
            EXPECT_FALSE(get_roles().get_passwords_enabled()) << "a later page's value stored";

            // Put right, OK stores every page and writes them.
            if (c.bad != nullptr)
                page.set_text(c.field, L"42");
            else
                page.set_check(c.field, 1);
            d.controls().click(ui::id_ok);
        });
        EXPECT_EQ(take_boxes().size(), 0u);
        EXPECT_EQ(prefs_.get_display_units(), 2);
        EXPECT_EQ(stored_int(L"DisplayUnits"), 2);
        // In the "no days" case the field was corrected to 42; in the others it kept the 21 typed
        // earlier.
        EXPECT_EQ(stored_int(L"SpooledFilesDays"), c.field == prefs_cache_id::input_days ? 42 : 21);
        EXPECT_TRUE(get_roles().get_passwords_enabled());
        EXPECT_EQ(get_roles().get_default_role(), 1);
        if (c.field == prefs_cache_id::riped_days) {
            EXPECT_EQ(stored_int(L"RIPedFilesDays"), 42);
        } else if (c.field == prefs_cache_id::riped_megabytes) {
            EXPECT_EQ(stored_int(L"RIPedFilesSpace"), 42);
        } else if (c.field == prefs_cache_id::input_megabytes) {
            EXPECT_EQ(stored_int(L"SpooledFilesSpace"), 42);
        }
        // The preferences and roles outlive the loop's dialog. Without this, the next case would
        // find 2, 21 or 42 and roles switched on where it expects 1, 14 and roles off.
        prefs_.set_display_units(1);
        prefs_.set_spooled_files_days(14);
        get_roles() = CRoles();
    }
}

TEST_F(PreferencesDialogTest, TheJobSlugKeepsItsHighBitsAndNeverSwitchesOnTheHiddenItems) {
    // Every bit set, including those of the two hidden items and the ones above the boxes.
    prefs_.set_job_slug_setup(0xFFFF);
    prefs_.set_keep_spooled_files(true);
    prefs_.commit();
    CTabbedPrefsDialog d(nullptr);
    run(d, [&] {
        ui::ControlMap& c = d.general().controls();
        // The hidden boxes stay unticked although their bits are set in the preference.
        for (int id : {prefs_general_id::date_and_time, prefs_general_id::printer_name}) {
            EXPECT_FALSE(c.is_shown(id));
            EXPECT_EQ(c.get_check(id), 0);
        }
        EXPECT_EQ(c.get_check(prefs_general_id::job_id), 1);
        EXPECT_EQ(c.get_check(prefs_general_id::convert_none), 1);
        d.controls().click(ui::id_ok);
    });
    // 0xFFFF less 0x60: the bits of the two hidden items are dropped, and the upper byte, which
    // has no box here, comes through unchanged.
    EXPECT_EQ(stored_int(L"JobSlugSetup"), 0xFF9F);
    // Pages never shown store nothing.
    EXPECT_FALSE(get_roles().is_changed());
    EXPECT_TRUE(prefs_.get_keep_spooled_files());

    // Shown, the cache page carries its hidden box through.
    prefs_.set_job_slug_setup(1 << 3);
    CTabbedPrefsDialog again(nullptr);
    run(again, [&] {
        ui::ControlMap& c = again.general().controls();
        EXPECT_EQ(c.get_check(prefs_general_id::colour_target), 1);
        EXPECT_EQ(c.get_check(prefs_general_id::document_name), 0);
        c.set_check(prefs_general_id::job_id, 1);
        c.set_check(prefs_general_id::convert_english_to_metric, 1);
        // Turning to the page is what makes it take part in OK; otherwise its hidden box would not
        // be tested.
        ASSERT_TRUE(turn_to(again, cache_page));
        again.controls().click(ui::id_ok);
    });
    // 8 + 128 = 136: the bit that was there plus the one for the job id ticked above.
    EXPECT_EQ(stored_int(L"JobSlugSetup"), (1 << 3) | (1 << 7));
    EXPECT_EQ(stored_int(L"AutoConvert"), 2);
    // The box on the cache page is hidden, but the page must write back the value it was loaded
    // with instead of switching it off.
    EXPECT_TRUE(prefs_.get_keep_spooled_files());
}

TEST_F(PreferencesDialogTest,
       ALanguageChoiceIsToldOnlyWhenItChangesAndIsTheLanguageOfTheNextStart) {
    // French and Dutch come with both a strings file and a library. Spanish lacks the library and
    // is left out, while English counts without one, which makes three.
    for (const char* file : {"Strings.ENGLISH", "Strings.French", "French.dll", "Strings.Spanish",
                             "Strings.Dutch", "Dutch.dll"})
        std::ofstream(program_ / file) << "x";
    const std::vector<std::wstring> found = find_available_languages();
    ASSERT_EQ(found.size(), 3u) << "Spanish has no library";
    struct Case {
        const char* name;
        const wchar_t* stored;
        std::wstring chosen; // a display name
        const wchar_t* expected;
        bool told;
    };
    // Told means that an information box appears. In the second case the stored spelling differs
    // from the file's in letter case alone: that is no change, and the old spelling is kept. In
    // the last case choosing an entry that has no name leaves the language as it was.
    const std::vector<Case> cases = {
        {"the same", L"English", get_text(479), L"English", false},
        {"the same in other letters", L"ENGLISH", get_text(479), L"ENGLISH", false},
        {"another", L"English", get_text(480), L"French", true},
        {"one without a display name", L"French", L"", L"French", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Set before the dialog is built, so that it opens on this language.
        prefs_.set_language(c.stored);
        CTabbedPrefsDialog d(nullptr);
        run(d, [&] {
            ui::ControlMap& controls = d.general().controls();
            EXPECT_EQ(controls.item_count(prefs_general_id::language), 3);
            EXPECT_EQ(controls.get_text(prefs_general_id::language),
                      CPrefsTabGeneral::language_display_name(c.stored));
            // Looks the entry up by its text, so the test does not depend on the order of the
            // list. When nothing matches, index ends at 3, one past the last entry.
            int index = 0;
            while (index < 3 && controls.item_text(prefs_general_id::language, index) != c.chosen)
                ++index;
            EXPECT_TRUE(controls.choose(prefs_general_id::language, index));
            d.controls().click(ui::id_ok);
        });
        EXPECT_EQ(stored_string(L"LanguagePreference"), c.expected);
        const std::vector<Box> boxes = take_boxes();
        ASSERT_EQ(boxes.size(), c.told ? 1u : 0u);
        if (c.told) {
            // The message names the language chosen, not the one in use.
            EXPECT_EQ(boxes[0].text, format_text1(478, get_text(480)));
            EXPECT_EQ(boxes[0].icon, ui::Icon::information);
        }
    }

    // The next start takes the language stored, without asking.
    struct NoUi final : LanguageUi {
        void show_message(const std::wstring&) override { ADD_FAILURE() << "a message at start"; }
        bool choose_language(const std::vector<std::wstring>&, int32_t&) override {
            ADD_FAILURE() << "asked for a language";
            return false;
        }
    } no_ui;
    // Selecting a language may change the locale of the whole process. The name is copied into a
    // string because a later setlocale() may overwrite the buffer it points to.
    const std::string locale = std::setlocale(LC_ALL, nullptr);
    LanguageSelector next_start(no_ui);
    EXPECT_TRUE(next_start.select());
    std::setlocale(LC_ALL, locale.c_str());
    // French is what the last case above left in the registry.
    EXPECT_EQ(next_start.get_chosen_language(), L"French");
    EXPECT_EQ(fs::path(next_start.get_catalogue_path()).filename(), "Strings.French");
}

TEST_F(PreferencesDialogTest, BrowsingMakesAMissingFolderAndStoresItWithOneSeparator) {
    // Stored with a separator at the end; the page must show it without one.
    prefs_.hv_storage().set_archive_path(test_support::wide(program_ / "Archives") + L"/");
    const std::wstring temp_before = stored_string(L"TempFilesPath");
    // Two levels are missing, Proofs and Saved, so the browser has to make the parent as well.
    const fs::path chosen = program_ / "Proofs" / "Saved";
    CTabbedPrefsDialog d(nullptr);
    run(d, [&] {
        ASSERT_TRUE(turn_to(d, paths_page));
        CPrefsTabPaths& paths = d.paths();
        EXPECT_EQ(paths.shown_folder(CPrefsTabPaths::archive_row),
                  test_support::wide(program_ / "Archives"));
        // The page shows folders without the last separator, and the preferences keep them with
        // exactly one.
        const std::wstring saved = paths.shown_folder(CPrefsTabPaths::saved_jobs_row);
        EXPECT_NE(saved.back(), L'/');
        EXPECT_EQ(saved + L"/", prefs_.get_saved_jobs_folder());
        // Without the add-on its row is not there.
        EXPECT_FALSE(paths.folder_control(CPrefsTabPaths::proofing_row)->isVisible());
        EXPECT_FALSE(paths.controls().is_shown(prefs_paths_id::proofing_browse));
        EXPECT_FALSE(paths.controls().is_shown(prefs_paths_id::proofing_label));

        // Registered before the click on Browse, which does not return until the browser is
        // closed.
        auto browse = when_open<CPathDialog>([&](CPathDialog& browser) {
            EXPECT_EQ(browser.edit_box()->text().toStdWString(), saved)
                << "starts at the folder shown";
            browser.edit_box()->setText(QString::fromStdString(chosen.string()));
            browser.ok_button()->click();
        });
        ASSERT_TRUE(paths.controls().click(prefs_paths_id::saved_jobs_browse));
        EXPECT_EQ(take_boxes().size(), 1u) << "the browser asks before it makes the folder";
        // The folder exists as soon as the browser closes, before OK; the path itself is not
        // stored until OK.
        EXPECT_TRUE(fs::is_directory(chosen));
        EXPECT_EQ(paths.shown_folder(CPrefsTabPaths::saved_jobs_row), test_support::wide(chosen));
        // Changes are noted per row, and OK writes the noted rows. This is why the temporary
        // folder's entry must be the same afterwards.
        EXPECT_TRUE(paths.is_changed(CPrefsTabPaths::saved_jobs_row));
        EXPECT_FALSE(paths.is_changed(CPrefsTabPaths::temp_files_row));
        widget_test::render(d, "preferences_paths_browsed");
        d.controls().click(ui::id_ok);
    });
    EXPECT_EQ(stored_string(L"SavedJobsPath"), test_support::wide(chosen) + L"/");
    EXPECT_EQ(prefs_.get_saved_jobs_folder(), test_support::wide(chosen) + L"/");
    EXPECT_EQ(stored_string(L"TempFilesPath"), temp_before)
        << "a folder not browsed is not rewritten";
    EXPECT_EQ(stored_string(L"VarlProofingPath"), L"");
}

TEST_F(PreferencesDialogTest, AFolderStoreThatIsRefusedIsToldAndNothingIsStored) {
    // OK waits this long for the folder lock before it gives up; a short wait keeps the test
    // quick.
    WinHVPrefImp::set_folder_lock_wait(std::chrono::milliseconds(50));
    const std::wstring saved_before = stored_string(L"SavedJobsPath");
    const fs::path chosen = program_ / "Elsewhere";
    // Made beforehand so that the browser has nothing to ask, and the one box counted below is the
    // refusal.
    fs::create_directories(chosen);
    // The first promise reports that the lock is taken, the second tells the holder to let go.
    // Together they fix the order without any sleeping.
    std::promise<void> held, release;
    std::thread holder;
    CTabbedPrefsDialog d(nullptr);
    run(d, [&] {
        d.general().controls().choose(prefs_general_id::display_units, 1);
        ASSERT_TRUE(turn_to(d, paths_page));
        auto browse = when_open<CPathDialog>([&](CPathDialog& browser) {
            browser.edit_box()->setText(QString::fromStdString(chosen.string()));
            browser.ok_button()->click();
        });
        ASSERT_TRUE(d.paths().controls().click(prefs_paths_id::saved_jobs_browse));
        // Another thread holds the folders while OK stores them.
        holder = std::thread([&] {
            CriticalSectionLock lock(prefs_.hv_storage().folder_lock());
            held.set_value();
            release.get_future().wait();
        });
        // OK must not be clicked before the lock is really held, or the store could succeed.
        held.get_future().wait();
        // Leaves the paths page, so that finding it in front after the refusal proves that the
        // dialog turned to it.
        ASSERT_TRUE(turn_to(d, general_page));
        d.controls().click(ui::id_ok);
        ASSERT_TRUE(is_open(d));
        const std::vector<Box> boxes = take_boxes();
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, get_text(1051));
        EXPECT_EQ(boxes[0].icon, ui::Icon::error);
        EXPECT_EQ(d.tabs().active_index(), paths_page);
        // The display units were changed on a page that comes before the paths, and they too must
        // wait until the folders can be stored.
        EXPECT_EQ(prefs_.get_display_units(), 1);
        EXPECT_EQ(stored_string(L"SavedJobsPath"), saved_before);

        // The holder is joined before the second OK, so the lock is certainly free and the same
        // values now go through without being entered again.
        release.set_value();
        holder.join();
        d.controls().click(ui::id_ok);
    });
    EXPECT_EQ(stored_string(L"SavedJobsPath"), test_support::wide(chosen) + L"/");
    EXPECT_EQ(stored_int(L"DisplayUnits"), 2);
    // The wait is a static setting and would otherwise stay at 50 ms for the tests that follow.
    WinHVPrefImp::set_folder_lock_wait({});
}

TEST_F(PreferencesDialogTest, SwitchingRolesOnWarnsFirstAndItsCancelPutsThePageBack) {
    CTabbedPrefsDialog d(nullptr);
    run(d, [&] {
        ASSERT_TRUE(turn_to(d, roles_page));
        ui::ControlMap& c = d.roles().controls();
        // With roles off, the controls for the start role and the passwords are disabled, though
        // the password list already stands on role 1.
        EXPECT_EQ(c.get_check(prefs_roles_id::always_administrator), 1);
        for (int id : {prefs_roles_id::start_role, prefs_roles_id::password_role,
                       prefs_roles_id::change_password})
            EXPECT_FALSE(c.is_enabled(id));
        EXPECT_EQ(c.get_text(prefs_roles_id::password_role), get_role_name(1));
        // Counted by both handlers, so a warning that never came is told apart from one that was
        // answered.
        int warnings = 0;
        {
            // Each handler lives in a block of its own, so the one that cancels is gone before the
            // one that accepts is set up.
            auto warn = when_open<CPasswordWarningDlg>([&](CPasswordWarningDlg& w) {
                ++warnings;
                EXPECT_EQ(w.controls().get_text(password_warning_id::warning), get_text(878));
                widget_test::render(w, "password_warning");
                w.controls().click(ui::id_cancel);
            });
            ASSERT_TRUE(c.click(prefs_roles_id::enable_roles));
        }
        EXPECT_EQ(warnings, 1);
        // Cancel undoes the click as a whole: the choice, the focus and the disabled controls are
        // as they were.
        EXPECT_EQ(c.get_check(prefs_roles_id::always_administrator), 1);
        EXPECT_EQ(c.get_check(prefs_roles_id::enable_roles), 0);
        EXPECT_TRUE(c.has_focus(prefs_roles_id::always_administrator));
        EXPECT_FALSE(c.is_enabled(prefs_roles_id::start_role));
        {
            auto warn = when_open<CPasswordWarningDlg>([&](CPasswordWarningDlg& w) {
                ++warnings;
                w.controls().click(ui::id_ok);
            });
            ASSERT_TRUE(c.click(prefs_roles_id::enable_roles));
        }
        EXPECT_EQ(warnings, 2);
        EXPECT_TRUE(c.is_enabled(prefs_roles_id::start_role));
        d.controls().click(ui::id_ok);
    });
    EXPECT_TRUE(get_roles().get_passwords_enabled());

    // A page that opens with roles on warns no more.
    CTabbedPrefsDialog again(nullptr);
    // No handler is set up here. Going to "always administrator" and back asks nothing, because
    // roles were already on when the page opened.
    run(again, [&] {
        ASSERT_TRUE(turn_to(again, roles_page));
        ui::ControlMap& c = again.roles().controls();
        EXPECT_EQ(c.get_check(prefs_roles_id::enable_roles), 1);
        ASSERT_TRUE(c.click(prefs_roles_id::always_administrator));
        EXPECT_FALSE(c.is_enabled(prefs_roles_id::start_role));
        ASSERT_TRUE(c.click(prefs_roles_id::enable_roles)); // a warning would wait here
        EXPECT_TRUE(c.is_enabled(prefs_roles_id::start_role));
        again.controls().click(ui::id_cancel);
    });
}

TEST_F(PreferencesDialogTest, PasswordsSetOnTheRolesPageAreStoredOnlyAsVerifiers) {
    // The starting state has to be in the program's roles before the page makes its own copy of
    // them.
    get_roles().set_passwords_enabled(true);
    get_roles().set_password(0, L"Old-Admin");
    // Returns a watch that fills in the next password dialog and clicks the given button. The
    // handler copies its values, since it runs after this call has returned and the parameters are
    // gone.
    const auto change = [](const std::wstring& first, const std::wstring& second, int button) {
        return when_open<CChangePasswordDlg>([=](CChangePasswordDlg& dialog) {
            dialog.controls().set_text(change_password_id::new_password, first);
            dialog.controls().set_text(change_password_id::retyped, second);
            dialog.controls().click(button);
        });
    };
    CTabbedPrefsDialog d(nullptr);
    run(d, [&] {
        ASSERT_TRUE(turn_to(d, roles_page));
        ui::ControlMap& c = d.roles().controls();
        {
            auto set =
                change(L"Op-Secret", L"Op-Secret", ui::id_ok); // the Operator's, selected first
            ASSERT_TRUE(c.click(prefs_roles_id::change_password));
        }
        // After the dialog the focus is back on the role list, ready for the next role.
        EXPECT_TRUE(c.has_focus(prefs_roles_id::password_role));
        ASSERT_TRUE(c.choose(prefs_roles_id::password_role, 0));
        {
            auto cancelled = change(L"Nope", L"Nope", ui::id_cancel);
            ASSERT_TRUE(c.click(prefs_roles_id::change_password));
        }
        // edited_roles() is the page's working copy. The dialog was filled in with a new password,
        // but Cancel must keep it out even of this copy.
        EXPECT_TRUE(d.roles().edited_roles().check_password(0, L"Old-Admin"))
            << "Cancel keeps the password";
        {
            auto set = change(L"N3w-Admin", L"N3w-Admin", ui::id_ok);
            ASSERT_TRUE(c.click(prefs_roles_id::change_password));
        }
        ASSERT_TRUE(c.choose(prefs_roles_id::start_role, 1));
        // The new password for role 1 is in the page's copy by now, while the program's roles must
        // not know it until OK.
        EXPECT_FALSE(get_roles().check_password(1, L"Op-Secret"))
            << "nothing reaches the roles before OK";
        d.controls().click(ui::id_ok);
    });
    CRoles& roles = get_roles();
    EXPECT_TRUE(roles.check_password(1, L"Op-Secret"));
    EXPECT_TRUE(roles.check_password(0, L"N3w-Admin"));
    EXPECT_FALSE(roles.check_password(0, L"Old-Admin"));
    // The comparison minds upper and lower case.
    EXPECT_FALSE(roles.check_password(0, L"n3w-admin"));
    EXPECT_EQ(roles.get_default_role(), 1);

    // The stored record holds verifiers, no password.
    const std::optional<std::wstring> record = roles_value::decode(stored_string(L"Roles"));
    ASSERT_TRUE(record.has_value());
    // The replaced password is looked for as well, as it must not linger in the record.
    for (const wchar_t* password : {L"Op-Secret", L"N3w-Admin", L"Old-Admin"})
        EXPECT_EQ(record->find(password), std::wstring::npos);
    // Shows that the search above looked at the right record: the verifiers of both roles are in
    // it.
    EXPECT_NE(record->find(roles.get_password_verifier(0)), std::wstring::npos);
    EXPECT_NE(record->find(roles.get_password_verifier(1)), std::wstring::npos);
}

TEST_F(PreferencesDialogTest, TheSystemParametersBoxShowsTheValueAndOnlyOkChangesIt) {
    // The value goes in as true and the box is unticked both times. OK returns true and leaves
    // false in value; Cancel returns false and leaves it true, hence the comparison with !ok.
    for (const bool ok : {true, false}) {
        SCOPED_TRACE(ok ? "OK" : "Cancel");
        bool value = true;
        auto act = when_open<WinSysPreferences>([&](WinSysPreferences& d) {
            EXPECT_EQ(d.controls().get_check(sys_preferences_id::individual_seps), 1);
            widget_test::render(d, "system_parameters");
            d.controls().set_check(sys_preferences_id::individual_seps, 0);
            d.controls().click(ok ? ui::id_ok : ui::id_cancel);
        });
        EXPECT_EQ(run_system_preferences(nullptr, value), ok);
        EXPECT_EQ(value, !ok);
    }
}

} // namespace
