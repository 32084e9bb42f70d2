// The user's profile in the registry store: values of a section written,
// read back and deleted, and a window's place with its defaults.

#include "Win/layer/Profile.h"
#include "foundation/CKey.h"
#include "support/TempFolder.h"

#include <gtest/gtest.h>

namespace {

using namespace ui;

class ProfileTest : public ::testing::Test {
protected:
    test_support::ScopedRegistry registry;
};

TEST_F(ProfileTest, ValuesLiveUnderTheProgramsKeyOfTheCurrentUser) {
    // Nothing has been written yet, so the third argument comes back.
    EXPECT_EQ(get_profile_int(settings_section, L"QueueColumn00", 100), 100)
        << "missing: the default";
    // A negative number has to survive the round trip, as a window left of the screen's origin
    // needs one.
    EXPECT_TRUE(write_profile_int(settings_section, L"QueueColumn00", -20));
    EXPECT_TRUE(write_profile_string(L"Custom Colors", L"3", L"abc"));
    EXPECT_EQ(get_profile_int(settings_section, L"queuecolumn00", 100), -20)
        << "names compare without case";
    EXPECT_EQ(get_profile_string(L"Custom Colors", L"3", L"x"), L"abc");

    // Where another program of the user's would find them.
    CKey key;
    // Read through the registry class and not the profile functions, so the full path is checked:
    // the section is the last key of it.
    key.open(platform::HKEY_CURRENT_USER,
             L"Software\\Brenlow Vistrel Graphics\\Varonyx Professional Server\\Settings");
    // Starts at a value other than the expected one, so a read that fills in nothing is noticed.
    int32_t value = 0;
    EXPECT_TRUE(key.get_value(L"QueueColumn00", value));
    EXPECT_EQ(value, -20);

    EXPECT_TRUE(delete_profile_value(L"Custom Colors", L"3"));
    // The first call removed the value, so the second reports false, and the read after it falls
    // back to its default.
    EXPECT_FALSE(delete_profile_value(L"Custom Colors", L"3"));
    EXPECT_EQ(get_profile_string(L"Custom Colors", L"3", L"white"), L"white");
}

TEST_F(ProfileTest, AWindowPlaceTakesItsDefaultsAndCanBeKeptOnTheScreen) {
    const Rect defaults = Rect::from_size(0, 0, 1024, 250);
    EXPECT_EQ(read_window_placement(L"Queue", defaults, true), defaults);

    write_window_placement(L"Queue", Rect::from_size(-20, -5, 800, 300));
    // One rectangle is stored as separate values, each named by the window's name and a suffix.
    EXPECT_EQ(get_profile_int(settings_section, L"QueueLeft", 0), -20);
    EXPECT_EQ(get_profile_int(settings_section, L"QueueWidth", 0), 800);
    // With the flag set, the corner at -20, -5 is moved to 0, 0 and the size stays 800 by 300;
    // without it the stored place comes back unchanged.
    EXPECT_EQ(read_window_placement(L"Queue", defaults, true), Rect::from_size(0, 0, 800, 300));
    EXPECT_EQ(read_window_placement(L"Queue", defaults, false), Rect::from_size(-20, -5, 800, 300));
    // Nothing was stored under this name, so the default is returned whole, whatever is kept for
    // "Queue".
    EXPECT_EQ(read_window_placement(L"PrintStatus", Rect::from_size(0, 0, 319, 92), false),
              Rect::from_size(0, 0, 319, 92));
}

} // namespace
