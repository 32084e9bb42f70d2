#pragma once
// Job: one print job as the server keeps it from submission to removal: its
// identity, its settings, the input type that reads its data with that type's
// per-job data object, its state, its source and spool files, the files its
// processing produced, page geometry found while rendering, times, counters,
// a message for the operator and the page-alignment values of alignment jobs.
//
// A job is a value: copied whole (file data blocks included; a copy shares
// the data object and holds a reference of its own). The job list hands out
// copies; every pipeline, dialog and view works on its own copy and checks it
// back in, so a job is used by one thread at a time and takes no lock.
//
// The fields are public because the engine records its progress in them
// directly. Two kinds of change go through their operation only: the state,
// which is private and changed by set_state alone (hold and release call it;
// it deletes the files a state asks for), a stored record being read back
// through restore_state, which deletes nothing (Job_states.cpp says why); and
// the data object (set_rip_data: it keeps rip_type_name and rip_kind with it).
//
// The operations live in files by concern: Job.cpp (fields and files),
// Job_archive.cpp (the stored form), Job_create.cpp (new jobs and reprints),
// Job_states.cpp, Job_texts.cpp, Job_checks.cpp, Job_geometry.cpp.

#include "core/contract/IHvJobSourceSubmission.h"
#include "core/contract/IHvRIPData.h"
#include "foundation/InterfacePtr.h"
#include "jobs/JobSettings.h"
#include "jobs/JobState.h"

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

class IHvArchive;
class RIPType;

// One file the job's processing produced, with the data its producer attached.
struct JobFileEntry {
    std::wstring name;         // the file's path
    std::vector<uint8_t> data; // none when its size is 0

    int32_t size() const { return static_cast<int32_t>(data.size()); }
};

// A rectangle in device pixels.
struct PixelRect {
    int32_t left = 0;
    int32_t top = 0;
    int32_t right = 0;
    int32_t bottom = 0;

    friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

class Job {
public:
    // Source kinds: what makes the job's files its own.
    static constexpr int32_t source_other = 0;
    static constexpr int32_t source_generated = 1; // made by the server
    static constexpr int32_t source_recreated = 2; // re-created from its own spool file
    static constexpr int32_t source_spooled = 3;   // a copy an input method spooled

    // The values of a new job; submitted and document path are path, fixed
    // when path is not empty; created now.
    Job(const JobSettings& settings, int32_t input_id, int32_t source_kind,
        const std::wstring& path);
    // Reads the stored form. Reads the whole record before it looks for the
    // job's input type, so that a job whose type is not registered leaves the
    // archive at the next record. Any failure writes catalogue text 258 (the
    // document path) or 259 (the id) to the system log and passes on.
    explicit Job(IHvArchive& archive);
    Job(const Job&) = default;
    Job& operator=(const Job&) = default;
    virtual ~Job();

    // Writes the stored form, the settings in the given form; the archive's
    // failures and the data object's pass on.
    void write(IHvArchive& archive, SettingsForm form = SettingsForm::local) const;

    // A job for a submitted or generated file (Job_create.cpp). Every failure
    // but a memory shortage (which passes on) is handled here: it goes to the
    // job log as an unsupported file, its text into error_text when given,
    // and the result is null.
    static std::unique_ptr<Job> create_for_file(const JobSettings& settings, int32_t input_id,
                                                int32_t source_kind, const std::wstring& name,
                                                const std::wstring& path, int32_t id,
                                                std::wstring* error_text);
    // A job for data an input method sends as a stream, of the "PostScript"
    // input type; null on any failure or without that type.
    static std::unique_ptr<Job> create_for_stream(const JobSettings& settings, int32_t input_id,
                                                  int32_t id);
    // A fresh job to print a finished one again: a copy with a new id waiting
    // to print when its files allow it, else clone_with_new_files. Null on failure.
    static std::unique_ptr<Job> clone_for_reprint(const Job& job);
    // The job made again from its spool file; null on failure.
    static std::unique_ptr<Job> clone_with_new_files(const Job& job);

    // Copies the record, then lets the data object restrict it.
    void set_settings(const JobSettings& source);
    const JobSettings& get_settings() const { return settings; }
    // Takes id, or a new one from the preferences' job-list counter for 0;
    // whether the id is not 0.
    bool set_id(int32_t new_id);
    int32_t get_id() const { return id; }
    // Holds data (which may be empty) in place of the held object, and takes
    // its type name and kind.
    void set_rip_data(InterfacePtr<IHvRIPData> data);
    // The registered input type named rip_type_name, or null.
    RIPType* get_rip_type() const;
    void set_spool_path(const std::wstring& path) { spool_path = path; }
    void set_name(const std::wstring& name) { job_name = name; }
    void set_archive_path(const std::wstring& path) { archive_path = path; }
    // An empty path changes nothing; a fixed document path is kept.
    void set_source_path(const std::wstring& path, bool fixed);
    // Kinds 0 to 3; others are ignored.
    void set_source_kind(int32_t kind);

    void add_file(const std::wstring& name, std::vector<uint8_t> data);
    void get_file_names(std::vector<std::wstring>& list) const;
    // 0 for an index outside the list.
    int32_t get_file_size(int32_t n) const;
    // Copies min(size, capacity) bytes; that count, 0 for a bad index.
    int32_t read_file_data(int32_t n, uint8_t* buffer, int32_t capacity) const;
    void set_alignment(int32_t a1, int32_t a2, int32_t a3, int32_t a4);

    // States (Job_states.cpp). Each returns the resulting state.
    JobState get_state() const { return state; }
    bool can_print_again() const;
    JobState printable_state() const;
    JobState done_state() const;
    JobState hold();
    JobState release();
    JobState set_state(JobState new_state);

    // Notes and texts (Job_texts.cpp).
    void add_note(const std::wstring& text);
    std::wstring get_notes_text() const;
    std::wstring get_summary_text() const;
    std::wstring get_display_name(bool fall_back) const;
    // Names the job after the person it is for (the operator who submitted
    // or reprinted it, the document's own "For:" line) when it has no name of
    // its own: its display name is empty or a placeholder in "[" or "<".
    // Whether the name changed.
    bool set_user_name(const std::wstring& user);
    std::wstring get_rip_type_name() const;
    std::wstring get_page_count_text() const;
    int32_t get_printed_count() const { return printed_count; }
    std::wstring get_printed_count_text() const;
    std::wstring get_size_text() const;
    std::wstring get_page_size_text() const;
    std::wstring get_width_text() const;
    std::wstring get_height_text() const;
    std::wstring get_pixel_resolution_text() const;
    std::wstring get_size_description() const;
    std::wstring get_resolution_text() const;
    std::wstring get_settings_resolution_text() const;
    std::wstring get_paper_text() const;
    std::wstring get_pages_text() const;
    // The printer type's leading edge of the page size; none without the type.
    std::optional<int32_t> get_leading_edge() const;

    // Elapsed seconds of each time pair; the total of rendering and printing.
    double get_spool_seconds() const;
    double get_rip_seconds() const;
    double get_print_seconds() const;
    double get_total_seconds() const;

    std::wstring get_preview_folder() const;
    std::wstring get_output_folder() const;
    bool has_no_keep_flags() const;

    // Checks (Job_checks.cpp).
    bool needs_device_link() const;
    bool proof_mark_applies() const;
    // Appends the profiles a device link is computed from.
    void get_colour_chain(std::vector<std::wstring>& list, int32_t& intent,
                          std::wstring& tweak_path) const;
    // Resets a stapling choice the printer type does not allow, with a note.
    void check_stapling();
    bool needs_check() const { return spool_present || reprintable; }
    bool spool_file_exists() const;
    bool all_files_exist() const;
    bool refresh_spool_present();
    // Updates reprintable; the reason of a refusal goes into reason when given.
    bool can_reprint(std::wstring* reason = nullptr);

    // Where the job's page lands on the sheet (Job_geometry.cpp): false, and
    // nothing written, while the page size is unknown or the settings'
    // printer type is not loaded. paper is read as the display rectangle when
    // fit is set.
    bool get_page_geometry(const JobSettings& with, PixelRect& paper, PixelRect& imageable,
                           PixelRect& image, PixelRect& full_image, double& scale,
                           int32_t& rotation_result, bool& clip_result, bool fit) const;

    // The fields, in declaration order.
    int32_t id = 0;
    JobSettings settings;
    std::wstring rip_type_name;
    InterfacePtr<IHvRIPData> rip_data;
    int32_t rip_kind = 4;      // 1 grey, 2 RGB, 4 CMYK
    int32_t printer_id = 0;    // not stored
    std::wstring printer_name; // not stored: the printer's name when printing started
    std::wstring archive_path;
    int32_t input_id = 0;
    int32_t source_kind = source_other;
    std::wstring source_name;
    std::wstring submitted_path;
    std::wstring spool_path;
    std::wstring document_path;
    bool document_path_fixed = false; // not stored
    std::vector<JobFileEntry> files;
    std::vector<std::wstring> owned_files;
    std::wstring job_name;
    int32_t width_pixels = 0;
    int32_t height_pixels = 0;
    double width_inches = 0.0;
    double height_inches = 0.0;
    bool page_size_known = false;
    bool resolution_known = true;
    int64_t data_size = 0;
    int32_t created = 0;
    int32_t spool_started = 0;
    int32_t spool_ended = 0;
    int32_t rip_started = 0;
    int32_t rip_ended = 0;
    int32_t print_started = 0;
    int32_t print_ended = 0;
    std::wstring message;
    std::vector<std::wstring> notes; // newest first, no two alike
    int32_t page_count = 0;          // below 1: unknown
    int32_t pages_ripped = 0;        // not stored
    int32_t printed_count = 0;
    bool clipped = false;
    int32_t rotated = 0;
    double effective_scale = 1.0;
    bool converter_flag = false;
    bool message_flag = false;
    bool remove_on_checkin = false; // not stored
    bool alignment_set = false;
    int32_t alignment_1 = 0;
    int32_t alignment_2 = 0;
    int32_t alignment_3 = 0;
    int32_t alignment_4 = 0;
    bool spool_present = true;
    bool reprintable = true;
    int32_t output_index = -1;
    // The file a hot folder made the job from, while that file may still be
    // there: all zero for any other job.
    HvFileIdentity source_identity;

private:
    JobState state = job_state::new_job;

    // The values of a new job, before a stored one is read over them.
    Job() = default;
    void read(IHvArchive& archive);
    void read_fields(IHvArchive& archive, int32_t version);
    void delete_files_for(JobState new_state);
    // The state a stored record comes back in; deletes nothing.
    void restore_state(JobState stored);
    bool has_fixed_settings() const;
};

// Catalogue text 638 for true, 639 for false.
std::wstring yes_no_text(bool flag);
