#pragma once
// JobSettings: every print and colour choice of one job, a plain value record
// copied member-wise. A job embeds one, an input method carries one as the
// defaults of its jobs, and a named job set is one stored alone.
//
// Stored forms. Every record is written as a run of archive values that begins
// with a format version; readers accept versions 1 to 11 (a higher one reads
// as 11). The local form (version 11), used for every file the server keeps
// for itself, holds the PDF password sealed with this installation's key; the
// portable form (version 10), used only inside job archives, holds it as
// typed so that another server can open the document. In memory the password
// is always as typed: the converter plug-in needs it so.
//
// Enumerated fields are indexes into fixed lists of catalogue texts; the
// lists are built on first use and kept for the run.
//
// A record is used by one thread at a time, like any value.

#include <cstdint>
#include <string>
#include <vector>

class IHvArchive;
class IPrinterTypeAccess;
class SettingLocks;
class SettingsChangeList;

enum class SettingsForm {
    local,    // version 11, the password sealed
    portable, // version 10, the password as typed
};

// The two values of JobSettings::colour_mode: a basic colour path, or an
// advanced one whose device link is computed for the job.
inline constexpr int32_t basic_colour_mode = 2;
inline constexpr int32_t advanced_colour_mode = 3;

class JobSettings {
public:
    // The defaults of a bare record; the destination profile is the plain paper
    // of the press model the process runs with.
    JobSettings();

    void set_page_size(const std::wstring& name) { page_size = name; }
    void set_printer_type_name(const std::wstring& name) { printer_type_name = name; }
    void set_media(const std::wstring& name) { media_type = name; }
    void set_pdf_password(const std::wstring& password) { pdf_password = password; }
    void set_output_bin(const std::wstring& name) { output_bin = name; }
    void set_rgb_source(const std::wstring& name) { rgb_source = name; }
    void set_gray_adjustment(const std::wstring& name) { gray_adjustment = name; }
    std::wstring& get_media_type() { return media_type; }

    // Appends the record in the given form; the archive's own failures pass out.
    IHvArchive& write(IHvArchive& archive, SettingsForm form = SettingsForm::local) const;
    // Reads a record of any version into this one. A version below 1 ends the
    // read at once; fields a version lacks keep their values except where the
    // older form defines a replacement. A sealed password that cannot be opened
    // on this machine reads as empty and is noted in the system log. A short or
    // damaged stream raises the archive's error and leaves the record partly
    // read.
    IHvArchive& read(IHvArchive& archive);

    // Setters that keep paired fields consistent.
    void set_input_slot(const std::wstring& name);
    void set_printer_type(IPrinterTypeAccess& type);
    // Each sets the profile and its description: both empty for an empty name;
    // else the description is the name itself when a colour tweak of that name
    // exists, or the profile's own description (empty when it cannot be read).
    void set_link_profile(const std::wstring& name);
    void set_cmyk_link(const std::wstring& name);
    void set_source_link_profile(const std::wstring& name);
    void set_cmyk_source(const std::wstring& name);
    void set_destination_profile(const std::wstring& name);
    // The basic colour mode without link profiles, for jobs the server makes.
    void reset_colour_path();
    void clear_link_profiles();
    // Type 1 the grey control scale, types 2 and 4 the CMYK one; others nothing.
    void set_control_scale(const std::wstring& name, int32_t scale_type);
    void set_tracking_code(const std::wstring& text) { tracking_code = text; }
    void set_tracking_description(const std::wstring& text) { tracking_description = text; }

    // From a display text: the field takes its fall-back value, then the index
    // of the first choice equal to the text.
    void set_rotation_from_text(const std::wstring& text);
    void set_anti_aliasing_from_text(const std::wstring& text);
    void set_sharpness_from_text(const std::wstring& text);
    void set_rendering_intent_from_text(const std::wstring& text);
    void set_duplexing_from_text(const std::wstring& text);
    void set_stapling_from_text(const std::wstring& text);

    // The loaded printer type named by printer_type_name, or null.
    IPrinterTypeAccess* get_printer_type() const;
    // Whether the printer type is loaded and the page size is a transverse one.
    static bool is_transverse(const JobSettings& settings);
    // The PPD display texts of the stored keywords.
    std::wstring get_media_text() const;
    std::wstring get_page_size_text() const;
    std::wstring get_input_slot_text() const;
    std::wstring get_output_bin_text() const;

    // The field's choice text; " " when the value lies outside the list.
    std::wstring get_anti_aliasing_text() const;
    std::wstring get_sharpness_text() const;
    std::wstring get_rotation_text() const;
    std::wstring get_rendering_intent_text() const;
    std::wstring get_colour_mode_text() const;
    std::wstring get_duplexing_text() const;
    std::wstring get_stapling_text() const;

    // The choice lists the option model offers.
    static const std::vector<std::wstring>& anti_aliasing_texts();
    static const std::vector<std::wstring>& sharpness_texts();
    static const std::vector<std::wstring>& rotation_texts();
    static const std::vector<std::wstring>& rendering_intent_texts();
    static const std::vector<std::wstring>& duplexing_texts();

    std::wstring get_pages_text() const;
    // Computed afresh from cmyk_link.
    std::wstring get_cmyk_link_description() const;
    std::wstring get_cmyk_source_description() const { return cmyk_source_description; }
    std::wstring get_destination_description() const { return destination_description; }
    // The colour summary shown for the job.
    std::wstring get_colour_target_text() const;
    // The file name of gray_adjustment without its folder.
    std::wstring get_gray_adjustment_text() const;
    std::wstring get_control_scale(int32_t scale_type) const;
    std::wstring& control_scale_ref(int32_t scale_type);
    std::wstring get_tracking_code() const { return tracking_code; }
    std::wstring get_tracking_description() const { return tracking_description; }

    // Takes over from source the fields of every setting kind the locks do
    // not hold; nothing at all without locks.
    void copy_unlocked(const JobSettings& source, SettingLocks* locks);

    // Checks a record against the loaded printer types: its printer type,
    // resolution, media and page size, and with full also its duplexing,
    // stapling and finishing bin. Each missing item goes into changes (when
    // given) as its bracketed stored value, flagged, without a new text.
    // False when anything is missing; a printer type that is not loaded ends
    // the check there.
    static bool validate(const JobSettings& settings, SettingsChangeList* changes, bool full);

    // The fields, in declaration order; the comment gives the setting kind.
    double resolution_x = 0.0;      // 1
    double resolution_y = 0.0;      // 1
    std::wstring input_slot;        // 2
    int32_t copies = 1;             // 25
    std::wstring page_size;         // 4
    int32_t first_page = 0;         // 26
    int32_t last_page = 0;          // 26
    bool page_range = false;        // 26
    std::wstring pdf_password;      // 39
    double scale = 0.0;             // 23
    bool scale_to_fit = false;      // 24
    int32_t rotation = 3;           // 11: 1 turned, 2 upright, 3 automatic
    bool delete_input = true;       // 40
    std::wstring printer_type_name; // 0
    std::wstring extra_text;
    std::wstring link_profile;
    std::wstring cmyk_link = L"(Bond) Business Graphics CMYK"; // 6
    std::wstring link_profile_description;
    std::wstring cmyk_link_description; // 6
    std::wstring source_link_profile;
    std::wstring cmyk_source = L"Short Run Color"; // 7
    std::wstring destination_profile;              // 8
    std::wstring source_link_description;
    std::wstring cmyk_source_description; // 7
    std::wstring destination_description; // 8
    std::wstring gray_adjustment;         // 10
    int32_t colour_mode = 2;              // 22: 2 basic, 3 advanced
    bool clear_cmyk_source = false;
    int32_t rendering_intent = 0;      // 9
    std::wstring rgb_source = L"sRGB"; // 5
    std::wstring media_type;           // 3
    bool recombine_separations = true; // 37
    int32_t anti_aliasing = 1;         // 14
    int32_t sharpness = 1;             // 15
    bool keep_ripped = false;          // 29
    bool rip_only = false;             // 28
    std::wstring control_scale;        // 12
    std::wstring k_control_scale;      // 13
    bool extra_flag_1 = false;
    bool hold_for_preview = false;  // 38
    bool varl_proof = false;        // 30
    bool create_preview = false;    // 38
    bool job_slug = false;          // 27
    int32_t job_slug_value_1 = 0;   // 27
    int32_t job_slug_value_2 = 7;   // 27
    bool proof_mark = true;         // 21
    int32_t proof_mark_value_1 = 3; // 21
    int32_t proof_mark_value_2 = 2; // 21
    int32_t duplexing = 0;          // 16
    bool extra_flag_2 = false;
    bool collate = false; // 31
    int32_t stapling = 0; // 18
    bool extra_flag_3 = false;
    bool reverse_order = true; // 32
    bool extra_flag_4 = false;
    bool require_calibration = false; // 20
    bool create_archive = false;      // 33
    bool archive_input = false;       // 34
    bool archive_ripped = false;      // 35
    std::wstring archive_path;        // 36
    std::wstring output_bin;          // 17
    std::wstring tracking_code;
    std::wstring tracking_description;
    bool no_input_slot = false; // true when input_slot was set empty
};
