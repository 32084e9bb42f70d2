// A printer's stored record: what is written of it, and how a working
// printer is built again from a record of any version the server has
// written: its type found, its plug-in instance made and given its own
// settings, and its page alignments told to the plug-in again.
#include "printers/Printer.h"

#include "foundation/MemArchive.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"
#include "printers/PrinterRecord.h"
#include "printers/PrinterType.h"
#include "printers/PrinterTypes.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr uint32_t unreadable_record_text = 487;
constexpr uint32_t unknown_type_text = 489;
constexpr uint32_t no_stored_instance_text = 490;
// Record versions that first held an item.
constexpr int32_t first_with_alignments = 4;
// The slot whose stored alignments go to the plug-in before the per-slot ones.
const std::wstring manual_slot = L"Manual";

PrinterType& registered_type(const std::wstring& name) {
    PrinterType* type = find_printer_type(name);
    if (type == nullptr)
        throw osl_runtime_error(format_text1(unreadable_record_text, get_text(unknown_type_text)));
    return *type;
}

// The block as the plug-in left it; MemArchive refuses one too short for its
// byte-order word.
MemArchive settings_archive(const std::vector<uint8_t>& bytes) {
    MemArchive::Block block(new uint8_t[std::max<size_t>(bytes.size(), 1)]);
    if (!bytes.empty())
        std::memcpy(block.get(), bytes.data(), bytes.size());
    return MemArchive(std::move(block), static_cast<uint32_t>(bytes.size()));
}

} // namespace

PrinterRecord Printer::to_record() const {
    PrinterRecord record;
    record.type_name = get_type_name();
    {
        CriticalSectionLock guard(lock_);
        record.id = id_;
        record.state = state_;
        record.name = name_;
        record.slot_count = slot_count_;
        record.slot_media_types = slot_media_types_;
        record.slot_page_sizes = slot_page_sizes_;
        record.spare_number = spare_number_;
        record.spare_text = spare_text_;
        record.active = active_;
        record.print_count = print_count_;
        record.calibration_intervals = calibration_intervals_;
        record.slot_alignments = slot_alignments_;
        std::vector<PageAlignment> stored;
        for (const auto& [slot, list] : stored_alignments_)
            stored.insert(stored.end(), list.begin(), list.end());
        record.stored_alignments = std::move(stored);
        record.print_job_timeout = print_job_timeout_;
    }
    record.expanded = printer_type_->is_expanded();
    MemArchive settings;
    plugin_->SaveSettings(settings);
    MemArchive::Block block;
    uint32_t length = 0;
    settings.detach(block, length);
    record.plugin_settings.assign(block.get(), block.get() + length);
    return record;
}

void Printer::write(IHvArchive& archive) const {
    to_record().write(archive);
}

Printer::Printer(const PrinterRecord& record)
    : id_(record.id), printer_type_(&registered_type(record.type_name)) {
    take_record(record);
    const bool current_expanded = printer_type_->is_expanded();
    const bool stored_expanded = record.expanded.value_or(current_expanded);
    print_job_timeout_ = record.print_job_timeout.value_or(default_timeout);
    plugin_ = create_plugin_instance();
    if (!plugin_)
        throw osl_runtime_error(format_text2(no_stored_instance_text, name_, record.type_name));
    plugin_->SetTimeout(print_job_timeout_);
    MemArchive settings = settings_archive(record.plugin_settings);
    plugin_->LoadSettings(settings);
    reapply_alignments(record, stored_expanded);
    if (!plugin_->IsConfigured())
        active_ = false;
}

void Printer::take_record(const PrinterRecord& record) {
    state_ = record.state;
    name_ = record.name;
    slot_count_ = record.slot_count;
    slot_media_types_ = record.slot_media_types;
    slot_page_sizes_ = record.slot_page_sizes;
    // Every per-slot list has an entry for each slot, whatever the record's
    // own counts said.
    slot_media_types_.resize(size_t(slot_count_));
    slot_page_sizes_.resize(size_t(slot_count_));
    spare_number_ = record.spare_number;
    spare_text_ = record.spare_text;
    active_ = record.active;
    print_count_ = record.print_count;
    calibration_intervals_ = default_intervals();
    if (record.calibration_intervals &&
        record.calibration_intervals->size() >= calibration_intervals_.size())
        calibration_intervals_ = *record.calibration_intervals;

    // Slots beyond the PPD's present count keep a default alignment and are
    // never looked up in the PPD.
    const std::vector<std::wstring> slots = ppd_slot_names();
    slot_alignments_.assign(size_t(slot_count_), PageAlignment());
    for (size_t i = 0; i < slots.size() && i < size_t(slot_count_); ++i)
        stored_alignments_[slots[i]];
    if (record.slot_alignments)
        std::copy_n(record.slot_alignments->begin(),
                    std::min(record.slot_alignments->size(), slot_alignments_.size()),
                    slot_alignments_.begin());
    if (record.stored_alignments)
        for (const PageAlignment& alignment : *record.stored_alignments)
            stored_alignments_[alignment.tray].push_back(alignment);
}

void Printer::reapply_alignments(const PrinterRecord& record, bool stored_expanded) {
    const bool expanded = printer_type_->is_expanded();
    const std::vector<std::wstring> slots = ppd_slot_names();
    const size_t known_slots = std::min(slots.size(), size_t(slot_count_));
    if (record.version < first_with_alignments) {
        for (size_t i = 0; i < known_slots; ++i) {
            const int32_t index = find_slot_index(slots[i]);
            if (is_slot_index(index))
                slot_alignments_[size_t(index)] =
                    PageAlignment(slots[i], slot_media_types_[i], slot_page_sizes_[i], expanded);
        }
    }
    if (stored_expanded != expanded) {
        for (PageAlignment& alignment : slot_alignments_)
            alignment.reset_offsets(expanded);
        for (auto& [slot, list] : stored_alignments_)
            for (PageAlignment& alignment : list)
                alignment.reset_offsets(expanded);
    }
    const auto manual = stored_alignments_.find(manual_slot);
    if (manual != stored_alignments_.end()) {
        // apply_page_alignment may add to the list it walks: a copy is sent.
        const std::vector<PageAlignment> list = manual->second;
        for (const PageAlignment& alignment : list)
            apply_page_alignment(alignment);
    }
    for (size_t i = 0; i < known_slots; ++i) {
        PageAlignment alignment(slots[i], slot_media_types_[i], slot_page_sizes_[i], expanded);
        get_page_alignment(alignment);
        apply_page_alignment(alignment);
    }
}
