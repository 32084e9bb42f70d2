#pragma once
// The server's preferences: the one HalvionPrefs object, reached through
// the_prefs. The program makes it as a static object; a second one throws.
//
// Values live in the registry through a WinHVPrefImp made by the first
// initialize. A value without a stored one takes its default and is marked
// for saving; commit writes the marked values and, when they changed, the
// roles. The id counters and three strings are written at once by their own
// operations.
//
// Locking: the id counters, the string preferences and the data-file paths are
// guarded by the preferences lock. The plain int and bool accessors take no
// lock; their values are atomic so that any thread may read them. load, save
// and commit run on the user-interface thread.

#include "core/Prefs.h"
#include "foundation/CriticalSection.h"

#include <atomic>
#include <cstdint>
#include <string>
#include <vector>

class WinHVPrefImp;

class HalvionPrefs : public Prefs {
public:
    // Dirty bits of the int and bool preferences.
    enum Bit : int32_t {
        bit_display_units = 1,
        bit_keep_spooled_files = 2,
        bit_riped_files_days = 3,
        bit_riped_files_space = 4,
        bit_spooled_files_days = 5,
        bit_spooled_files_space = 6,
        bit_unattended_operation = 7,
        bit_ripping_flag = 14,
        bit_individual_seps = 15,
        bit_cpsi_initial_allocation = 16,
        bit_cpsi_incremental_allocation = 17,
        bit_cpsi_raster_buffer_size = 18,
        bit_queue_items = 19,
        bit_job_slug_setup = 20,
        bit_auto_convert = 21,
        bit_use_best_media = 22,
        bit_use_cid_fonts = 23,
    };

    // The value written to "SpooledFilesStorage" beside "Roles".
    static constexpr int32_t roles_marker = 0x52A7;

    // Throws std::logic_error "Can't create a second instance of
    // HalvionPrefs." while another exists.
    HalvionPrefs();
    ~HalvionPrefs() override;

    // Refreshes the two shared texts; the first call also makes the storage for
    // base_path (null: the program folder) and loads. Always true; a registry
    // key that cannot be opened throws CKey::open_failed, a configuration
    // folder that cannot be made its folder error.
    bool initialize(const wchar_t* base_path) override;
    void load() override;
    void save() override;
    void set_defaults() override;

    // Plain accessors.
    int32_t get_display_units() const { return display_units_; }
    void set_display_units(int32_t v) { set_plain(display_units_, v, bit_display_units); }
    bool get_keep_spooled_files() const { return keep_spooled_files_; }
    void set_keep_spooled_files(bool v) {
        set_plain(keep_spooled_files_, v, bit_keep_spooled_files);
    }
    int32_t get_riped_files_days() const { return riped_files_days_; }
    void set_riped_files_days(int32_t v) { set_plain(riped_files_days_, v, bit_riped_files_days); }
    int32_t get_riped_files_space() const { return riped_files_space_; }
    void set_riped_files_space(int32_t v) {
        set_plain(riped_files_space_, v, bit_riped_files_space);
    }
    int32_t get_spooled_files_days() const { return spooled_files_days_; }
    void set_spooled_files_days(int32_t v) {
        set_plain(spooled_files_days_, v, bit_spooled_files_days);
    }
    int32_t get_spooled_files_space() const { return spooled_files_space_; }
    void set_spooled_files_space(int32_t v) {
        set_plain(spooled_files_space_, v, bit_spooled_files_space);
    }
    bool get_unattended_operation() const { return unattended_operation_; }
    void set_unattended_operation(bool v) {
        set_plain(unattended_operation_, v, bit_unattended_operation);
    }
    bool get_ripping_flag() const { return ripping_flag_; }
    void set_ripping_flag(bool v) { set_plain(ripping_flag_, v, bit_ripping_flag); }
    bool get_individual_seps() const { return individual_seps_; }
    void set_individual_seps(bool v) { set_plain(individual_seps_, v, bit_individual_seps); }
    int32_t get_cpsi_initial_allocation() const { return cpsi_initial_allocation_; }
    void set_cpsi_initial_allocation(int32_t v) {
        set_plain(cpsi_initial_allocation_, v, bit_cpsi_initial_allocation);
    }
    int32_t get_cpsi_incremental_allocation() const { return cpsi_incremental_allocation_; }
    void set_cpsi_incremental_allocation(int32_t v) {
        set_plain(cpsi_incremental_allocation_, v, bit_cpsi_incremental_allocation);
    }
    int32_t get_cpsi_raster_buffer_size() const { return cpsi_raster_buffer_size_; }
    void set_cpsi_raster_buffer_size(int32_t v) {
        set_plain(cpsi_raster_buffer_size_, v, bit_cpsi_raster_buffer_size);
    }
    int32_t get_queue_items() const { return queue_items_; }
    void set_queue_items(int32_t v) { set_plain(queue_items_, v, bit_queue_items); }
    int32_t get_job_slug_setup() const { return job_slug_setup_; }
    void set_job_slug_setup(int32_t v) { set_plain(job_slug_setup_, v, bit_job_slug_setup); }
    int32_t get_auto_convert() const { return auto_convert_; }
    void set_auto_convert(int32_t v) { set_plain(auto_convert_, v, bit_auto_convert); }
    bool get_use_best_media() const { return use_best_media_; }
    void set_use_best_media(bool v) { set_plain(use_best_media_, v, bit_use_best_media); }
    bool get_use_cid_fonts() const { return use_cid_fonts_; }
    void set_use_cid_fonts(bool v) { set_plain(use_cid_fonts_, v, bit_use_cid_fonts); }

    // Data files in the configuration folder.
    std::wstring get_job_list_file();
    std::wstring get_printer_list_file();
    std::wstring get_input_list_file();
    std::wstring get_job_log_file();
    std::wstring get_system_log_file();

    std::wstring get_last_color_library();
    std::wstring get_language();
    std::wstring get_last_color_tweak();
    std::wstring get_last_user_job_set();
    std::wstring get_last_device_link();
    // Stored and written at once.
    void set_last_color_library(const std::wstring& text);
    void set_language(const std::wstring& text);
    void set_last_color_tweak(const std::wstring& text);

    // When id is not below the counter (unsigned), the counter becomes id + 1
    // and is written at once.
    void set_job_list_key(int32_t id);
    void set_print_list_key(int32_t id);
    void set_input_list_key(int32_t id);
    // Increment the counter, write it at once, answer it: distinct ids across
    // threads.
    int32_t get_job_list_key();
    int32_t get_print_list_key();
    int32_t get_input_list_key();
    int32_t get_job_archive_list_key();

    // Catalogue texts 633 to 635, built on first use.
    static const std::vector<std::wstring>& get_display_unit_names();
    // The 1-based name, or " " outside the list.
    static std::wstring get_display_unit_name(int32_t index);
    std::wstring get_display_units_name() const;
    // Marks the bit; DisplayUnits becomes the position of the first name equal
    // to name, else 1.
    void set_display_units_by_name(const std::wstring& name);

    // The account the server runs under.
    static std::wstring get_user_name();
    // Whether the add-on proofing option is installed; looked up once a run.
    static bool is_varl_proofing_installed();

    // Catalogue texts 612 (an unset control scale or device link) and 614 (an
    // unset colour target adjustment) as the last initialize read them.
    static std::wstring get_unset_choice_text();
    static std::wstring get_uncorrected_text();

    // Folders (HalvionPrefs_folders.cpp).
    std::wstring get_saved_jobs_folder();
    std::wstring get_temp_files_folder();
    std::wstring get_riped_pages_folder();
    std::wstring get_previews_folder(bool create);
    std::wstring get_varl_proofing_folder(bool create);
    std::wstring get_archive_folder(bool create);
    std::wstring get_named_job_sets_folder(bool create, const wchar_t* base_path = nullptr);
    // Makes the folder when asked, and answers the relative name
    // "::Color:ColorTargetAdjustments".
    std::wstring get_color_target_adjustments_folder(bool create,
                                                     const wchar_t* base_path = nullptr);
    // 0 when folder may serve for kind (1 spooled jobs, 2 RIP'ed pages, 3
    // add-on proofing, 4 temporary files, 5 previews, 0 any other); otherwise
    // the number of what it is already: 1 the server's own folders, 2 to 5 and
    // 7 the folder of another kind, 6 a hot folder, 8 a system folder.
    int32_t check_folder_use(const std::wstring& folder, int32_t kind);

    // The storage as the server's own; throws osl_logic_error when it is none.
    WinHVPrefImp& hv_storage();

private:
    template <class T, class V>
    void set_plain(std::atomic<T>& member, V value, Bit bit) {
        member = static_cast<T>(value);
        mark_dirty(bit);
    }
    void read_int(const wchar_t* key, std::atomic<int32_t>& member, int32_t fallback, Bit bit);
    void read_bool(const wchar_t* key, std::atomic<bool>& member, bool fallback, Bit bit);
    void read_roles();
    void write_roles();
    void raise_counter(int32_t& counter, const wchar_t* key, int32_t id);
    int32_t next_id(int32_t& counter, const wchar_t* key);
    void set_string_at_once(std::wstring& member, const wchar_t* key, const std::wstring& text);
    std::wstring locked_copy(const std::wstring& member);
    std::wstring repaired_folder(int folder);

    CriticalSection lock_;
    bool initialized_ = false;

    std::atomic<int32_t> display_units_{0};
    std::atomic<bool> keep_spooled_files_{false};
    std::atomic<int32_t> riped_files_days_{0};
    std::atomic<int32_t> riped_files_space_{0};
    std::atomic<int32_t> spooled_files_days_{0};
    std::atomic<int32_t> spooled_files_space_{0};
    std::atomic<bool> unattended_operation_{false};
    std::atomic<bool> ripping_flag_{false};
    std::atomic<bool> individual_seps_{false};
    std::atomic<int32_t> cpsi_initial_allocation_{0};
    std::atomic<int32_t> cpsi_incremental_allocation_{0};
    std::atomic<int32_t> cpsi_raster_buffer_size_{0};
    std::atomic<int32_t> queue_items_{0};
    std::atomic<int32_t> job_slug_setup_{0};
    std::atomic<int32_t> auto_convert_{0};
    std::atomic<bool> use_best_media_{false};
    std::atomic<bool> use_cid_fonts_{false};

    // Guarded by lock_.
    int32_t job_archive_list_key_ = 0;
    int32_t job_list_key_ = 0;
    int32_t print_list_key_ = 0;
    int32_t input_list_key_ = 0;
    std::wstring last_color_library_;
    std::wstring last_device_link_;
    std::wstring language_;
    std::wstring last_color_tweak_;
    std::wstring last_user_job_set_;
    std::wstring job_list_file_;
    std::wstring printer_list_file_;
    std::wstring input_list_file_;
    std::wstring job_log_file_;
    std::wstring system_log_file_;
};

// The one preferences object, or null while there is none.
extern HalvionPrefs* the_prefs;
