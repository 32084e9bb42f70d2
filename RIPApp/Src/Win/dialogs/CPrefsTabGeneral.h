#pragma once
// CPrefsTabGeneral: the Preferences dialog's General page: the display
// units, the language of the next start, the items of the job slug, the
// media-size conversion and printing on the best available media.
//
// The job slug is bits 0-7 of JobSlugSetup, one box a bit; Date and Time
// (bit 5) and Printer Name (bit 6) are hidden and always stored as 0, the
// bits above 7 are kept. At least one box must be checked (text 484). A
// language other than the stored one (compared without case) is stored at
// once and told (text 478); a choice that names no known language keeps the
// stored one.
//
// User-interface thread only.

#include "Win/dialogs/PrefsPage.h"

#include <cstdint>
#include <string>
#include <vector>

class HalvionPrefs;

namespace prefs_general_id {
constexpr int display_units = 1008;
constexpr int language = 1302;
constexpr int document_name = 1259;
constexpr int user_name = 1260;
constexpr int media_type = 1261;
constexpr int colour_target = 1262;
constexpr int page_number = 1263;
constexpr int date_and_time = 1264;
constexpr int printer_name = 1265;
constexpr int job_id = 1266;
constexpr int convert_none = 1363;
constexpr int convert_metric_to_english = 1364;
constexpr int convert_english_to_metric = 1365;
constexpr int best_media = 1372;
} // namespace prefs_general_id

class CPrefsTabGeneral : public PrefsPage {
public:
    CPrefsTabGeneral();

    bool check_page() override;
    void apply_page() override;

    // The display name of a language key (texts 479-483), empty for others.
    static std::wstring language_display_name(const std::wstring& key);
    // The key whose display name is text, empty when none is.
    static std::wstring language_key(const std::wstring& display_name);

protected:
    void init_page() override;
    void do_data_exchange(ui::DataExchange& dx) override;

private:
    int32_t slug_bits();

    std::wstring display_units_;
    std::wstring language_;
    int auto_convert_ = 0;
    int best_media_ = 0;
    HalvionPrefs* prefs_ = nullptr;
};
