#pragma once
// OptionModel: stands between one JobSettings record and the job property
// pages. It holds the record, the job it belongs to (when there is one), a
// choice list per setting kind 0 to 18, a state word per kind 0 to 40 telling
// the pages which controls to enable, and the report of every change the
// server makes on the user's behalf.
//
// Call order: bind, then compute_states once, then refresh_texts, then
// on_setting_changed(true) to build every list; after each edit the page
// writes the user's pick into the record and calls on_setting_changed(false),
// which re-derives what depends on it (OptionModel_cascade.cpp). The record
// and the job are not owned and must outlive the model's use of them.
//
// Invariant: the locked field of list i (i below 19) equals bit
// OptionState::locked of state word i; set_locked and compute_states keep it.
//
// Not shared between threads: one model per dialog or per call. Models
// bound to a record alone (no job, no pages) serve the job defaults, the
// Scheduler and the RIP pipeline for apply_media_defaults.

#include "jobs/OptionList.h"
#include "jobs/SettingKind.h"
#include "jobs/SettingLocks.h"
#include "jobs/SettingsChangeList.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

class Job;
class IPrinterTypeAccess;
class JobSettings;

// The bits of a state word.
struct OptionState {
    // The job or its input type cannot use the setting.
    static constexpr int32_t unavailable = 0x01;
    // Another setting or the system forces the value.
    static constexpr int32_t forced = 0x02;
    // The job's origin fixes the value.
    static constexpr int32_t held_by_source = 0x04;
    // The setting depends on a master switch that is off.
    static constexpr int32_t master_off = 0x08;
    // The current role may not edit job settings.
    static constexpr int32_t no_right = 0x10;
    // The choice list offers nothing to choose.
    static constexpr int32_t few_choices = 0x20;
    // The setting may not be changed while the model is bound.
    static constexpr int32_t locked = 0x40;
    // The list holds only the stored value, which is not available.
    static constexpr int32_t placeholder = 0x80;
};

class OptionModel : public SettingLocks {
public:
    // Empty lists numbered 0..40, every state 0; builds the media table once
    // per process.
    OptionModel();
    ~OptionModel();
    OptionModel(const OptionModel&) = delete;
    OptionModel& operator=(const OptionModel&) = delete;

    // Keeps both (job may be null), forgets the custom size seen and clears
    // every list. Binding again reuses the model. The operations that change
    // the record raise osl_logic_error while none is bound.
    void bind(Job* job, JobSettings* settings);
    void clear_lists();

    // Computes every state word from the role, the job and its input type,
    // and forces the settings the job cannot use (OptionModel_states.cpp).
    void compute_states(bool read_only, bool reprint);
    // Kinds 0..40; others are ignored (answer false).
    void set_locked(int32_t kind, bool locked);
    bool is_locked(int32_t kind) override;
    // The whole state word; 0 outside 0..40.
    int32_t get_state(int32_t kind) const;
    // Adds bits to a state word (kinds 0..40; others are ignored), for a
    // dialog whose input fixes a value the job would not.
    void add_state(int32_t kind, int32_t bits);
    // Why an unavailable setting cannot act, for the page to show beside it;
    // empty when no reason is told (or outside 0..40).
    std::wstring get_reason(int32_t kind) const;

    // The record's value of a list kind as a string and its display text;
    // both empty for other kinds.
    void get_setting(int32_t kind, std::wstring& value, std::wstring& text) const;
    // Every list's current text becomes the bracketed form of its setting.
    void refresh_texts();

    const SettingsChangeList& changes() const { return changes_; }
    void clear_changes() { changes_.remove(-1); }
    void clear_changed(int32_t kind);

    // Reading the lists; kinds outside 0..18 give 0, false and empty texts.
    int32_t get_list_size(int32_t kind) const;
    // The list's changed flag, and its texts (null outside 0..18).
    bool get_choice_texts(int32_t kind, const std::vector<std::wstring>*& texts) const;
    std::wstring get_choice_text(int32_t kind, int32_t index) const;
    std::wstring get_value(int32_t kind, int32_t index) const;
    // The value whose text is text; the first value when none is.
    std::wstring value_for_text(int32_t kind, const std::wstring& text) const;

    // The list's only choice becomes the stored value, shown bracketed, and
    // the kind is marked as a placeholder. value and text may be null.
    void add_placeholder_choice(int32_t kind, const wchar_t* value, const wchar_t* text);
    // Appends an empty value with catalogue text 612.
    void add_none_choice(int32_t kind);

    // Takes over every unlocked setting of source, clears the lists and
    // derives the archive flags from source's.
    void load_settings(const JobSettings& source);
    void set_archive_options(bool archive_input, bool archive_ripped);

    // The cascade (OptionModel_cascade.cpp): true when something the pages
    // show changed; false when no printer type exists at all.
    bool on_setting_changed(bool rebuild_all);
    // Writes the media's default profiles into the record; with record set,
    // the profiles whose texts change go into the report
    // (OptionModel_media.cpp).
    void apply_media_defaults(const std::wstring& media_type, bool record);

    // Each rebuilds one list from its source; true when the stored value was
    // replaced (OptionModel_printer_lists.cpp, OptionModel_colour_lists.cpp).
    bool rebuild_printer_types();
    bool rebuild_resolutions();
    bool rebuild_input_slots();
    bool rebuild_media_types();
    bool rebuild_page_sizes();
    bool rebuild_rgb_sources();
    bool rebuild_cmyk_links();
    bool rebuild_cmyk_sources();
    bool rebuild_destination_profiles();
    bool rebuild_rendering_intents();
    bool rebuild_gray_adjustments();
    bool rebuild_rotations();
    bool rebuild_control_scales();
    bool rebuild_k_control_scales();
    bool rebuild_anti_aliasing();
    bool rebuild_sharpness();
    bool rebuild_duplexing();
    bool rebuild_output_bins();
    bool rebuild_stapling();

    bool is_custom_size_mode() const { return custom_size_mode_; }

private:
    // How a rebuilt list settles on the stored value.
    enum class NoneChoice {
        no,
        // An empty value with catalogue text 612.
        empty_value,
        // Catalogue text 612 as value and text, for lists of texts.
        text_value,
    };
    struct Settle {
        // few_choices when the list holds fewer choices; 0 never.
        int32_t threshold;
        // Given to an empty list.
        NoneChoice none_choice;
        // What a locked kind shows when its value is not offered; both null
        // give the none or off text.
        const wchar_t* placeholder_value;
        const wchar_t* placeholder_text;
    };

    // The bound record; misuse without one raises osl_logic_error naming
    // the operation.
    JobSettings& bound(const wchar_t* operation) const;
    void set_bit(int32_t kind, int32_t bit, bool on);
    void add_bit(int32_t kind, int32_t bit) { set_bit(kind, bit, true); }
    bool has_bit(int32_t kind, int32_t bit) const { return (state_[size_t(kind)] & bit) != 0; }
    OptionList& list(int32_t kind) { return lists_[size_t(kind)]; }
    const OptionList& list(int32_t kind) const { return lists_[size_t(kind)]; }
    IPrinterTypeAccess* current_printer_type() const;
    bool printer_has(int32_t feature) const;

    // Step 1 of every rebuild: the list marked changed and emptied.
    OptionList& begin_rebuild(int32_t kind);
    // Steps 3 to 6: true when the stored value (value) is not offered and
    // must be replaced by value as it comes back.
    bool settle(int32_t kind, const Settle& how, std::wstring& value);
    // The list's current choice moves to the first when it is not there
    // already, and the move is reported; true when it moved.
    bool move_to_first(int32_t kind);
    // The current choice follows a text the record now holds; the change is
    // reported.
    void follow_text(int32_t kind, const std::wstring& text);
    // Moves the current choice to the stored value; true when it differed.
    bool sync(int32_t kind);

    // A list of an enumerated setting's fixed texts.
    bool rebuild_fixed_texts(int32_t kind, const std::vector<std::wstring>& texts,
                             std::wstring value,
                             void (JobSettings::*set_from_text)(const std::wstring&),
                             const Settle& how);
    // A list of control scales of a colour type: control_scale or
    // k_control_scale.
    bool rebuild_scales(int32_t kind, int32_t colour_type, std::wstring JobSettings::*field);

    // Steps of the cascade that force settings.
    bool check_calibration();
    bool select_sorter_stapler();
    bool release_unsorted_stapling();
    bool apply_job_finishing();

    Job* job_ = nullptr;
    JobSettings* settings_ = nullptr;
    SettingsChangeList changes_;
    std::array<OptionList, setting_kind::count> lists_;
    std::array<int32_t, setting_kind::count> state_{};
    std::array<std::wstring, setting_kind::count> reasons_;
    bool custom_size_mode_ = false;
    std::wstring saved_page_size_;
    std::wstring saved_input_slot_;
};
