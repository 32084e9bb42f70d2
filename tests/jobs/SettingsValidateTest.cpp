// A record checked against the loaded printer types: what it lacks is listed
// with its stored value in brackets, flagged, for both press models.
#include "OptionFixture.h"

#include "platform/Unicode.h"

using namespace option_test;

namespace {

class SettingsValidateTest : public OptionFixture {};

// One expected entry of the change list. The shown text is compared with the whole old_text,
// brackets included; the new text (empty) and the flag (set) are the same for every entry, so the
// loop checks them without a column here.
struct Missing {
    int32_t kind;
    std::wstring shown;
};

TEST_F(SettingsValidateTest, ListsWhatTheRecordLacks) {
    // Which press models a row runs under. The last two rows make the same change to the record
    // and expect opposite answers, so neither can run under both.
    enum Models { both, didav_only, reved_only };
    const struct {
        const char* name;
        Models models;
        void (*change)(JobSettings&);
        // Handed to validate as its third argument. The two film rows differ only in this value:
        // false lists nothing, true lists kind 16.
        bool full;
        std::vector<Missing> missing;
    } cases[] = {
        {"a record the printer takes", both, [](JobSettings&) {}, true, {}},
        {"a printer type that is not loaded ends the check",
         both,
         [](JobSettings& s) {
             // The media is unknown too, and the next row shows that Vellum alone would be listed
             // as kind 3. Expecting only kind 0 proves that nothing after the printer type was
             // looked at.
             s.printer_type_name = L"Gone Press";
             s.media_type = L"Vellum";
         },
         true,
         {{0, L"<Gone Press>"}}},
        {"resolution, media and page size",
         both,
         [](JobSettings& s) {
             // Both axes together make one entry, "<300 x 300 dpi>". Entries are compared by
             // index, so the kinds must come in the order 1, 3, 4.
             s.resolution_x = s.resolution_y = 300;
             s.media_type = L"Vellum";
             s.page_size = L"B5";
         },
         false,
         {{1, L"<300 x 300 dpi>"}, {3, L"<Vellum>"}, {4, L"<B5>"}}},
        {"a custom size need not be in the PPD",
         both,
         [](JobSettings& s) { s.page_size = L"Custom8.50x5.50"; },
         true,
         {}},
        {"duplexing on film, checked only in full",
         both,
         [](JobSettings& s) {
             s.media_type = L"Transparency";
             s.duplexing = 1;
         },
         false,
         {}},
        {"duplexing on film",
         both,
         [](JobSettings& s) {
             s.media_type = L"Transparency";
             s.duplexing = 1;
         },
         true,
         {{16, L"<Long Edge>"}}},
        {"stapling without a stapler",
         both,
         [](JobSettings& s) {
             s.printer_type_name = L"Simple Press";
             s.stapling = 1;
         },
         true,
         {{18, L"<Top Left>"}}},
        {"the sorter-stapler bin without a sorter stapler",
         didav_only,
         [](JobSettings& s) {
             s.printer_type_name = L"Simple Press";
             s.output_bin = L"SRT";
         },
         true,
         {{17, L"<SRT>"}}},
        {"a bin of that name",
         reved_only,
         [](JobSettings& s) {
             s.printer_type_name = L"Simple Press";
             s.output_bin = L"SRT";
         },
         true,
         {}},
    };
    for (const PressModel* press : {&didav_dud_11x0_model(), &reved_redorudar_12_model()}) {
        ScopedPressModel active(*press);
        for (const auto& c : cases) {
            if ((c.models == didav_only && press != &didav_dud_11x0_model()) ||
                (c.models == reved_only && press != &reved_redorudar_12_model()))
                continue;
            SCOPED_TRACE(platform::to_utf8(press->name) + ": " + c.name);
            // A fresh record for each row, made while the row's press model is active, so no
            // change carries over to the next row.
            JobSettings s = proof_press_settings();
            c.change(s);
            SettingsChangeList changes;
            EXPECT_EQ(JobSettings::validate(s, &changes, c.full), c.missing.empty());
            // The list is optional: without one the answer must be the same.
            EXPECT_EQ(JobSettings::validate(s, nullptr, c.full), c.missing.empty());
            // Stops the test on a wrong count, since the loop below indexes entries by the
            // expected count and could run past a shorter list.
            ASSERT_EQ(changes.count(), int32_t(c.missing.size()));
            for (size_t i = 0; i < c.missing.size(); ++i) {
                const SettingsChange& entry = changes.entries()[i];
                EXPECT_EQ(entry.kind, c.missing[i].kind);
                EXPECT_EQ(entry.old_text, c.missing[i].shown);
                EXPECT_EQ(entry.new_text, L"");
                EXPECT_TRUE(entry.flag);
            }
            EXPECT_EQ(changes.count_unflagged(), 0);
        }
    }
}

} // namespace
