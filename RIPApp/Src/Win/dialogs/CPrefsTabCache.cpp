/*
 * Shows and edits the age and size limits after which stored job files are deleted. Values travel
 * from the preferences into members, through the data exchange to the edit fields, and back the
 * same way. check_page does the read-back and the range test, while apply_page writes only the
 * members, so check_page has to succeed first for edits to be stored.
 */
#include "Win/dialogs/CPrefsTabCache.h"

#include "core/HalvionPrefs.h"

#include <QCheckBox>
#include <QLineEdit>

namespace {

using namespace prefs_cache_id;

constexpr int page_template = 525;
constexpr int32_t max_days = 365;
constexpr int32_t max_megabytes = 99999;
constexpr int days_digits = 3;
constexpr int megabytes_digits = 5;

} // namespace

CPrefsTabCache::CPrefsTabCache() : PrefsPage(page_template, L"Cache", 276, 150) {
    place(keep_spooled, new QCheckBox(QStringLiteral("&Keep Spooled Job Files")), 14, 10, 120, 10);
    const struct {
        const wchar_t* title;
        const wchar_t* lead;
        int days;
        int megabytes;
        int top;
    } rows[] = {{L"Input Files", L"Delete Input Files after", input_days, input_megabytes, 26},
                {L"RIP'ed Pages", L"Delete RIP'ed Pages after", riped_days, riped_megabytes, 66}};
    // Both groups share one set of offsets from their top, so the row with top 26 gets its edit
    // fields at 40 and the one with top 66 at 80.
    for (const auto& row : rows) {
        group(row.title, 7, row.top, 264, 34);
        label(row.lead, 14, row.top + 16, 88, 8);
        place(row.days, new QLineEdit, 104, row.top + 14, 20, 12);
        label(L"days or when", 127, row.top + 16, 48, 8);
        place(row.megabytes, new QLineEdit, 177, row.top + 14, 28, 12);
        label(L"MB is exceeded.", 208, row.top + 16, 58, 8);
    }
}

void CPrefsTabCache::init_page() {
    prefs_ = the_prefs;
    // The hidden box still takes part in the exchange: it is loaded with the stored flag, read
    // back by check_page and stored again by apply_page.
    controls().show(keep_spooled, false);
    controls().set_text_limit(input_days, days_digits);
    controls().set_text_limit(input_megabytes, megabytes_digits);
    controls().set_text_limit(riped_days, days_digits);
    controls().set_text_limit(riped_megabytes, megabytes_digits);
    if (prefs_ == nullptr)
        return;
    keep_spooled_ = prefs_->get_keep_spooled_files() ? 1 : 0;
    input_days_ = prefs_->get_spooled_files_days();
    input_megabytes_ = prefs_->get_spooled_files_space();
    riped_days_ = prefs_->get_riped_files_days();
    riped_megabytes_ = prefs_->get_riped_files_space();
    update_data(false);
}

void CPrefsTabCache::do_data_exchange(ui::DataExchange& dx) {
    dx.check(keep_spooled, keep_spooled_);
    dx.text(input_days, input_days_);
    // Needed beside the digit limit, since three digits would still admit 0 or 999.
    dx.range(input_days, input_days_, 1, max_days);
    dx.text(input_megabytes, input_megabytes_);
    dx.range(input_megabytes, input_megabytes_, 1, max_megabytes);
    dx.text(riped_days, riped_days_);
    dx.range(riped_days, riped_days_, 1, max_days);
    dx.text(riped_megabytes, riped_megabytes_);
    dx.range(riped_megabytes, riped_megabytes_, 1, max_megabytes);
}

// A page that was not shown has no edits to read back, so it passes without a test.
bool CPrefsTabCache::check_page() {
    return !was_shown() || prefs_ == nullptr || update_data(true);
}

void CPrefsTabCache::apply_page() {
    if (!was_shown() || prefs_ == nullptr)
        return;
    prefs_->set_spooled_files_days(input_days_);
    prefs_->set_spooled_files_space(input_megabytes_);
    prefs_->set_riped_files_days(riped_days_);
    prefs_->set_riped_files_space(riped_megabytes_);
    prefs_->set_keep_spooled_files(keep_spooled_ == 1);
}
