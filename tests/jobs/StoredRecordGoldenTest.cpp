// The stored forms pinned by their bytes, written out here from the layout
// tables: the job settings record in both forms and the job record around it.
// A second encoder in a test shares any misreading of the table with the
// writer; literal bytes do not. Each is written and compared, then read back
// and compared field by field.
#include "JobFixture.h"
#include "JobRecordBytes.h"
#include "SettingsFields.h"

#include "foundation/MemArchive.h"
#include "jobs/JobSettings.h"
#include "support/ByteDiff.h"
#include "support/ByteStrings.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace job_test {
namespace {

using settings_test::settings_fields;

// Each field unlike its default and unlike the others of its type, in
// declaration order: the k-th double holds k + 0.5, the k-th integer k + 10,
// each bool the other value than its default, the k-th text the k-th letter
// (a to z, then A on); the password is a text outside ASCII, one of its
// characters two UTF-16 units.
JobSettings small_settings() {
    JobSettings s;
    int doubles = 0, ints = 0, texts = 0;
    for (const auto& f : settings_fields()) {
        std::visit(
            [&](auto member) {
                using T = std::remove_reference_t<decltype(s.*member)>;
                if constexpr (std::is_same_v<T, double>)
                    s.*member = ++doubles + 0.5;
                else if constexpr (std::is_same_v<T, int32_t>)
                    s.*member = ++ints + 10;
                else if constexpr (std::is_same_v<T, bool>)
                    s.*member = !(s.*member);
                else {
                    const int k = texts++;
                    s.*member =
                        std::wstring(1, k < 26 ? wchar_t(L'a' + k) : wchar_t(L'A' + k - 26));
                }
            },
            f.member);
    }
    s.pdf_password = L"\u00e9\U0001F600";
    return s;
}

// Every stored field unlike a new job's, short; the fixture's job in state 23
// to start from.
Job small_job(Job j) {
    j.settings = small_settings();
    j.input_id = 5;
    j.set_source_kind(Job::source_generated);
    j.submitted_path = L"/in/a.ps";
    j.id = 77;
    j.source_name = L"S";
    j.spool_path = L"/s.ps";
    j.document_path = L"/d.ps";
    j.add_file(L"/p.hvf", {1, 2});
    j.owned_files = {L"/o"};
    j.job_name = L"J";
    j.archive_path = L"/a.hva";
    j.width_pixels = 300;
    j.height_pixels = 400;
    j.width_inches = 8.5;
    j.height_inches = 11.0;
    j.page_size_known = true;
    j.data_size = int64_t(5) << 32 | 7;
    j.created = 101;
    j.spool_started = 102;
    j.spool_ended = 103;
    j.rip_started = 104;
    j.rip_ended = 105;
    j.print_started = 106;
    j.print_ended = 107;
    j.page_count = 3;
    j.printed_count = 2;
    j.clipped = true;
    j.rotated = 1;
    j.effective_scale = 0.75;
    j.message = L"M";
    j.message_flag = true;
    j.notes = {L"N"};
    j.converter_flag = true;
    j.spool_present = false;
    j.reprintable = false;
    j.output_index = 6;
    j.set_alignment(-1, -2, 3, 4);
    j.resolution_known = false;
    j.source_identity = {0x0102, 0x0A0B0C0D0E0F1011, 9, -2, 0x0304};
    return j;
}

// The portable form (version 10) of small_settings(), after the byte-order
// word, in this machine's (little-endian) byte order; one line per place of
// the stored form, numbered as the layout table numbers them.
const std::vector<std::string> settings_places = {
    "0A 00 00 00",                   // 1 version 10
    "00 00 00 00 00 00 F8 3F",       // 2 resolution_x 1.5
    "00 00 00 00 00 00 04 40",       // 3 resolution_y 2.5
    "01 00 00 00 61 00",             // 4 input_slot 'a'
    "0B 00 00 00",                   // 5 copies 11
    "01 00 00 00 62 00",             // 6 page_size 'b'
    "0C 00 00 00",                   // 7 first_page 12
    "0D 00 00 00",                   // 8 last_page 13
    "FF",                            // 9 page_range true
    "03 00 00 00 E9 00 3D D8 00 DE", // 10 pdf_password e-acute, U+1F600 (a surrogate pair)
    "00 00 00 00 00 00 0C 40",       // 11 scale 3.5
    "FF",                            // 12 scale_to_fit true
    "0E 00 00 00",                   // 13 rotation 14
    "00",                            // 14 delete_input false
    "01 00 00 00 64 00",             // 15 printer_type_name 'd'
    "01 00 00 00 65 00",             // 16 extra_text 'e'
    "01 00 00 00 72 00",             // 17 media_type 'r'
    "11 00 00 00",                   // 18 anti_aliasing 17
    "12 00 00 00",                   // 19 sharpness 18
    "FF",                            // 20 keep_ripped true
    "FF",                            // 21 rip_only true
    "01 00 00 00 73 00",             // 22 control_scale 's'
    "FF",                            // 23 extra_flag_1 true
    "FF",                            // 24 hold_for_preview true
    "FF",                            // 25 varl_proof true
    "FF",                            // 26 create_preview true
    "0F 00 00 00",                   // 27 colour_mode 15
    "FF",                            // 28 clear_cmyk_source true
    "01 00 00 00 6A 00",             // 29 source_link_profile 'j'
    "01 00 00 00 6B 00",             // 30 cmyk_source 'k'
    "01 00 00 00 6C 00",             // 31 destination_profile 'l'
    "10 00 00 00",                   // 32 rendering_intent 16
    "01 00 00 00 66 00",             // 33 link_profile 'f'
    "01 00 00 00 67 00",             // 34 cmyk_link 'g'
    "01 00 00 00 71 00",             // 35 rgb_source 'q'
    "FF",                            // 36 job_slug true
    "13 00 00 00",                   // 37 job_slug_value_1 19
    "14 00 00 00",                   // 38 job_slug_value_2 20
    "00",                            // 39 proof_mark false
    "15 00 00 00",                   // 40 proof_mark_value_1 21
    "16 00 00 00",                   // 41 proof_mark_value_2 22
    "17 00 00 00",                   // 42 duplexing 23
    "FF",                            // 43 extra_flag_2 true
    "FF",                            // 44 collate true
    "18 00 00 00",                   // 45 stapling 24
    "FF",                            // 46 extra_flag_3 true
    "00",                            // 47 reverse_order false
    "FF",                            // 48 extra_flag_4 true
    "FF",                            // 49 require_calibration true
    "00",                            // 50 (dropped) false
    "00",                            // 51 (dropped) false
    "01 00 00 00 76 00",             // 52 output_bin 'v'
    "01 00 00 00 6D 00",             // 53 source_link_description 'm'
    "01 00 00 00 6E 00",             // 54 cmyk_source_description 'n'
    "01 00 00 00 6F 00",             // 55 destination_description 'o'
    "01 00 00 00 68 00",             // 56 link_profile_description 'h'
    "01 00 00 00 69 00",             // 57 cmyk_link_description 'i'
    "00",                            // 58 recombine_separations false
    "01 00 00 00 70 00",             // 59 gray_adjustment 'p'
    "01 00 00 00 74 00",             // 60 k_control_scale 't'
    "01 00 00 00 77 00",             // 61 tracking_code 'w'
    "01 00 00 00 78 00",             // 62 tracking_description 'x'
    "FF",                            // 63 create_archive true
    "FF",                            // 64 archive_input true
    "FF",                            // 65 archive_ripped true
    "01 00 00 00 75 00",             // 66 archive_path 'u'
    "FF",                            // 67 no_input_slot true
};

// The local form (version 11) of the same record with its password empty:
// the same places, the version 11 and the sealed password an empty text.
std::vector<std::string> local_places_without_password() {
    std::vector<std::string> places = settings_places;
    places[0] = "0B 00 00 00";
    places[9] = "00 00 00 00";
    return places;
}

// The job record (version 10) of small_job(), the settings in the portable form.
const std::vector<std::string> job_head_places = {
    "0A 00 00 00", // 1 version 10
    "4D 00 00 00", // 2 id 77
};
const std::vector<std::string> job_tail_places = {
    "0A 00 00 00 50 00 6F 00 73 00 74 00 53 00 63 00 72 00 69 00 70 00 74 00", // 4 rip_type_name
                                                                               // 'PostScript'
    "04 00 00 00",                                                             // 5 rip_kind 4
    "17 00 00 00",                                                             // 6 state 23
    "05 00 00 00",                                                             // 7 input_id 5
    "01 00 00 00 53 00",                                                       // 8 source_name 'S'
    "08 00 00 00 2F 00 69 00 6E 00 2F 00 61 00 2E 00 70 00 73 00", // 9 submitted_path '/in/a.ps'
    "05 00 00 00 2F 00 73 00 2E 00 70 00 73 00",                   // 10 spool_path '/s.ps'
    "05 00 00 00 2F 00 64 00 2E 00 70 00 73 00",                   // 11 document_path '/d.ps'
    "01 00 00 00",                                                 // 12 files: count 1
    "06 00 00 00 2F 00 70 00 2E 00 68 00 76 00 66 00",             // 12 file name '/p.hvf'
    "02 00 00 00",                                                 // 12 file size 2
    "01 02",                                                       // 12 file data
    "01 00 00 00",                                                 // 13 owned_files: count 1
    "02 00 00 00 2F 00 6F 00",                                     // 13 owned file '/o'
    "01 00 00 00 4A 00",                                           // 14 job_name 'J'
    "06 00 00 00 2F 00 61 00 2E 00 68 00 76 00 61 00",             // 15 archive_path '/a.hva'
    "2C 01 00 00",                                                 // 16 width_pixels 300
    "90 01 00 00",                                                 // 16 height_pixels 400
    "00 00 00 00 00 00 21 40",                                     // 17 width_inches 8.5
    "00 00 00 00 00 00 26 40",                                     // 17 height_inches 11.0
    "FF",                                                          // 18 page_size_known true
    "07 00 00 00 05 00 00 00",                                     // 19 data_size 21474836487
    "65 00 00 00",                                                 // 20 created 101
    "66 00 00 00",                                                 // 20 spool_started 102
    "67 00 00 00",                                                 // 20 spool_ended 103
    "68 00 00 00",                                                 // 20 rip_started 104
    "69 00 00 00",                                                 // 20 rip_ended 105
    "6A 00 00 00",                                                 // 20 print_started 106
    "6B 00 00 00",                                                 // 20 print_ended 107
    "03 00 00 00",                                                 // 21 page_count 3
    "02 00 00 00",                                                 // 22 printed_count 2
    "FF",                                                          // 23 clipped true
    "01 00 00 00",                                                 // 24 rotated 1
    "00 00 00 00 00 00 E8 3F",                                     // 25 effective_scale 0.75
    "01 00 00 00 4D 00",                                           // 26 message 'M'
    "FF",                                                          // 27 message_flag true
    "01 00 00 00",                                                 // 28 notes: count 1
    "01 00 00 00 4E 00",                                           // 28 note 'N'
    "FF",                                                          // 29 converter_flag true
    "00",                                                          // 30 spool_present false
    "00",                                                          // 30 reprintable false
    "06 00 00 00",                                                 // 31 output_index 6
    "01 00 00 00",                                                 // 32 source_kind 1
    "FF",                                                          // 33 alignment_set true
    "FF FF FF FF",                                                 // 34 alignment_1 -1
    "FE FF FF FF",                                                 // 34 alignment_2 -2
    "03 00 00 00",                                                 // 35 alignment_3 3
    "04 00 00 00",                                                 // 35 alignment_4 4
    "00",                                                          // 36 resolution_known false
    "02 01 00 00 00 00 00 00",                                     // 38 source device 0x102
    "11 10 0F 0E 0D 0C 0B 0A",                                     // 38 source inode
    "09 00 00 00 00 00 00 00",                                     // 38 source size 9
    "FE FF FF FF FF FF FF FF",                                     // 38 source modified -2
    "04 03 00 00 00 00 00 00",                                     // 38 source changed 0x304
    "0C 00 00 00",                         // 37 data-object block: length 12
    "01 02 03 04 01 00 00 00 04 00 00 00", // 37 the block: byte-order word, version 1, kind 4
};

std::string bytes_of(const std::vector<std::string>& places) {
    std::string hex = "01 02 03 04"; // the byte-order word
    for (const std::string& place : places)
        hex += " " + place;
    return test_support::hex_bytes(hex);
}

std::string job_bytes() {
    std::vector<std::string> places = job_head_places;
    places.insert(places.end(), settings_places.begin(), settings_places.end());
    places.insert(places.end(), job_tail_places.begin(), job_tail_places.end());
    return bytes_of(places);
}

class StoredRecordGoldenTest : public JobFixture {};

TEST_F(StoredRecordGoldenTest, TheSettingsRecordInBothForms) {
    const std::string portable = bytes_of(settings_places);
    EXPECT_EQ(
        test_support::first_difference(
            portable, settings_test::written_settings(small_settings(), SettingsForm::portable)),
        "");
    settings_test::expect_same_settings(small_settings(), settings_test::read_settings(portable));

    JobSettings no_password = small_settings();
    no_password.pdf_password.clear();
    const std::string local = bytes_of(local_places_without_password());
    EXPECT_EQ(test_support::first_difference(
                  local, settings_test::written_settings(no_password, SettingsForm::local)),
              "");
    settings_test::expect_same_settings(no_password, settings_test::read_settings(local));
}

TEST_F(StoredRecordGoldenTest, TheJobRecord) {
    const Job job = small_job(new_job(23));
    EXPECT_EQ(test_support::first_difference(job_bytes(), written_job(job, SettingsForm::portable)),
              "");
    expect_same_stored_fields(job, read_job(job_bytes()));
}

} // namespace
} // namespace job_test
