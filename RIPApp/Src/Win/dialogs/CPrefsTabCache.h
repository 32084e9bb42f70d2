#pragma once
// CPrefsTabCache: the Preferences dialog's Cache page: after how many days,
// or above how many megabytes, spooled input files and RIP'ed pages are
// deleted. Days are 1..365 (at most 3 digits), megabytes 1..99999 (at most
// 5). The "Keep Spooled Job Files" box is hidden; its value is carried
// through unchanged.
//
// User-interface thread only.

#include "Win/dialogs/PrefsPage.h"

#include <cstdint>

class HalvionPrefs;

namespace prefs_cache_id {
constexpr int keep_spooled = 1001;
constexpr int input_days = 1002;
constexpr int input_megabytes = 1003;
constexpr int riped_days = 1004;
constexpr int riped_megabytes = 1005;
} // namespace prefs_cache_id

class CPrefsTabCache : public PrefsPage {
public:
    CPrefsTabCache();

    bool check_page() override;
    void apply_page() override;

protected:
    void init_page() override;
    void do_data_exchange(ui::DataExchange& dx) override;

private:
    int keep_spooled_ = 0;
    int32_t input_days_ = 0;
    int32_t input_megabytes_ = 0;
    int32_t riped_days_ = 0;
    int32_t riped_megabytes_ = 0;
    HalvionPrefs* prefs_ = nullptr;
};
