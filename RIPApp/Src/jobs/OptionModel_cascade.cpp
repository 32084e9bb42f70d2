// The cascade: after a change, every list that depends on it is rebuilt and
// the others are moved to the stored values, in a fixed order, printer type
// first, finishing last. A stored value that is no longer offered is replaced
// (or, for a locked kind, shown as a placeholder), and the finishing options
// that force each other are forced; every such change goes into the report.
//
// Rebuild flags live for one call. What the call answers counts the syncs
// that moved a list, the printer-type rebuild and the forced changes; the
// other rebuilds' results only decide what is rebuilt after them.
#include "jobs/OptionModel.h"

#include "core/PressModel.h"
#include "core/RIPType.h"
#include "jobs/Job.h"
#include "jobs/JobSettings.h"
#include "jobs/MediaTable.h"
#include "jobs/PrinterTypeAccess.h"

namespace {

struct RebuildFlags {
    bool resolution;
    bool tray;
    bool media;
    bool page_size;
    bool colour;
    bool output;
    bool control_scales;
    bool duplexing;
    bool output_bin;
    bool stapling;
};

using Rebuild = bool (OptionModel::*)();

constexpr Rebuild colour_rebuilds[] = {
    &OptionModel::rebuild_rgb_sources,       &OptionModel::rebuild_cmyk_links,
    &OptionModel::rebuild_cmyk_sources,      &OptionModel::rebuild_destination_profiles,
    &OptionModel::rebuild_rendering_intents, &OptionModel::rebuild_gray_adjustments,
};

constexpr Rebuild output_rebuilds[] = {
    &OptionModel::rebuild_rotations,        &OptionModel::rebuild_control_scales,
    &OptionModel::rebuild_k_control_scales, &OptionModel::rebuild_anti_aliasing,
    &OptionModel::rebuild_sharpness,        &OptionModel::rebuild_duplexing,
    &OptionModel::rebuild_output_bins,      &OptionModel::rebuild_stapling,
};

const std::wstring& on_off(bool on) {
    return on ? MediaTable::on_text() : MediaTable::off_text();
}

} // namespace

bool OptionModel::sync(int32_t kind) {
    std::wstring value;
    std::wstring text;
    get_setting(kind, value, text);
    OptionList& l = list(kind);
    if (value == l.value())
        return false;
    l.set_current_value(value, &changes_);
    return true;
}

void OptionModel::follow_text(int32_t kind, const std::wstring& text) {
    OptionList& l = list(kind);
    const std::wstring old_text = l.current_text;
    l.current = l.find_text(text);
    l.current_text = text;
    changes_.add(kind, old_text.c_str(), text.c_str(), false);
}

bool OptionModel::check_calibration() {
    using namespace setting_kind;
    const bool had_bit = has_bit(require_calibration, OptionState::master_off);
    const bool calibrates = printer_has(HvHasCalibration);
    set_bit(require_calibration, OptionState::master_off, !calibrates);
    bool changed = had_bit == calibrates;
    if (!calibrates && settings_->require_calibration) {
        settings_->require_calibration = false;
        changes_.add(require_calibration, on_off(true).c_str(), on_off(false).c_str(),
                     is_locked(require_calibration));
        changed = true;
    }
    return changed;
}

// A press finishing through a sorter stapler: a staple position just chosen
// brings collated, reversed output into the sorter-stapler bin.
bool OptionModel::select_sorter_stapler() {
    const SorterStapler* sorter = press_model().sorter_stapler;
    JobSettings& s = *settings_;
    if (sorter == nullptr || s.stapling == 0)
        return false;
    using namespace setting_kind;
    bool forced = false;
    if (!s.reverse_order) {
        s.reverse_order = true;
        changes_.add(reverse_order, on_off(false).c_str(), on_off(true).c_str(), false);
        forced = true;
    }
    if (!s.collate) {
        s.collate = true;
        changes_.add(collate, on_off(false).c_str(), on_off(true).c_str(), false);
        forced = true;
    }
    if (s.output_bin != sorter->bin) {
        // The report names the tray as the operator saw it, not its keyword.
        changes_.add(output_bin, s.get_output_bin_text().c_str(), sorter->bin_text, false);
        s.set_output_bin(sorter->bin);
        forced = true;
    }
    return forced;
}

// There, stapling needs collated output in that bin.
bool OptionModel::release_unsorted_stapling() {
    const SorterStapler* sorter = press_model().sorter_stapler;
    JobSettings& s = *settings_;
    if (sorter == nullptr || s.stapling == 0 || (s.collate && s.output_bin == sorter->bin))
        return false;
    s.stapling = 0;
    follow_text(setting_kind::stapling, s.get_stapling_text());
    return true;
}

// What the job itself forces: no duplexing for converted input, and
// duplexed pages without anti-aliasing.
bool OptionModel::apply_job_finishing() {
    if (job_ == nullptr)
        return false;
    using namespace setting_kind;
    JobSettings& s = *settings_;
    bool forced = false;
    if (s.duplexing != 0 && job_->converter_flag) {
        s.duplexing = 0;
        follow_text(duplexing, s.get_duplexing_text());
        forced = true;
    }
    if (s.duplexing == 0) {
        RIPType* type = job_->get_rip_type();
        if (type != nullptr && type->allows_anti_aliasing()) {
            state_[size_t(anti_aliasing)] = 0;
            list(anti_aliasing).locked = false;
        }
        return forced;
    }
    if (s.anti_aliasing != 1) {
        s.anti_aliasing = 1;
        follow_text(anti_aliasing, s.get_anti_aliasing_text());
        forced = true;
    }
    add_bit(anti_aliasing, OptionState::forced);
    return forced;
}

bool OptionModel::on_setting_changed(bool rebuild_all) {
    using namespace setting_kind;
    bound(L"on_setting_changed");
    RebuildFlags f{rebuild_all, rebuild_all, rebuild_all, rebuild_all, rebuild_all,
                   rebuild_all, rebuild_all, rebuild_all, rebuild_all, rebuild_all};
    bool result = false;
    auto synced = [&](int32_t kind) {
        const bool moved = sync(kind);
        result = result || moved;
        return moved;
    };
    // True when the list's choice changed, by a rebuild's write-back or a sync.
    auto update = [&](bool flagged, int32_t kind, Rebuild rebuild) {
        return flagged ? (this->*rebuild)() : synced(kind);
    };
    auto forced = [&](bool changed) { result = result || changed; };

    if (rebuild_all || list(printer_type).values.empty()) {
        result = rebuild_printer_types();
        if (list(printer_type).values.empty())
            return false;
        f.resolution = f.tray = f.media = f.page_size = f.colour = f.output = true;
    }
    if (synced(printer_type)) {
        f.resolution = f.tray = f.media = f.page_size = f.colour = f.output = true;
        f.output_bin = f.stapling = true;
    }

    if (update(f.resolution, resolution, &OptionModel::rebuild_resolutions))
        f.page_size = f.control_scales = true;

    if (update(f.tray, input_slot, &OptionModel::rebuild_input_slots)) {
        f.page_size = f.colour = f.duplexing = f.stapling = true;
        rebuild_media_types();
    } else if (f.media) {
        // A replaced media brings its defaults with the write-back.
        if (rebuild_media_types())
            f.colour = f.duplexing = f.stapling = true;
    } else if (synced(media_type)) {
        apply_media_defaults(settings_->media_type, true);
        f.colour = f.duplexing = f.stapling = true;
    }

    if (update(f.page_size, page_size, &OptionModel::rebuild_page_sizes))
        f.output_bin = f.duplexing = f.stapling = true;

    forced(check_calibration());

    for (int32_t kind = rgb_source; kind <= gray_adjustment; ++kind)
        update(f.colour, kind, colour_rebuilds[kind - rgb_source]);

    if (f.output) {
        for (Rebuild rebuild : output_rebuilds)
            (this->*rebuild)();
        return result;
    }
    synced(rotation);
    update(f.control_scales, control_scale, &OptionModel::rebuild_control_scales);
    update(f.control_scales, k_control_scale, &OptionModel::rebuild_k_control_scales);
    synced(anti_aliasing);
    synced(sharpness);
    update(f.duplexing, duplexing, &OptionModel::rebuild_duplexing);
    if (f.stapling)
        rebuild_stapling();
    else if (synced(stapling))
        forced(select_sorter_stapler());
    update(f.output_bin, output_bin, &OptionModel::rebuild_output_bins);
    forced(release_unsorted_stapling());
    forced(apply_job_finishing());
    return result;
}
