/*
 * Carries a job's converter object between storage, the job's settings and the conversion.
 * Reading, writing, the kind and the job's figures branch on whether converter_ is set, so a job
 * without one is a regular case and not an error. ApplyToJob first clears profiles on a copy of
 * the settings and writes that copy back, then sets the figures the converter reports.
 * apply_ppd_choices comes last because it edits job.settings in place, and names from the
 * converter are checked there against a printer type that is loaded.
 */
#include "jobinput/FileToPSRIPData.h"

#include "core/CoreLog.h"
#include "core/CoreObjects.h"
#include "core/SettingsLimits.h"
#include "foundation/ArchiveValues.h"
#include "foundation/FileUtilities.h"
#include "jobinput/FileToPSType.h"
#include "jobs/Job.h"
#include "jobs/PrinterTypeAccess.h"

namespace {

// What GetIntValue and GetStringValue of a converter report.
enum ConverterValue : int32_t {
    data_kind = 1,
    page_size_known = 2,
    resolution_unknown = 3,
    page_count = 4,
    converter_flag = 5,
    printer_type_name = 6,
    input_slot = 7,
    page_size = 8,
    media_type = 9,
};

// The input slot of the settings of the input method the job came from;
// empty when it cannot be found.
std::wstring input_method_slot(int32_t input_id) {
    std::wstring slot;
    try {
        bool found = false;
        // A false answer means there was no list to run the lambda on. found is then still false,
        // so the slot is cleared below just as for an unknown input id.
        if (!use_input_list(
                [&](ICoreInputList& inputs) { found = inputs.get_input_slot(input_id, slot); }))
            log_missing_list(L"Input List");
        if (!found)
            slot.clear();
    } catch (...) {
        // The lookup may have thrown after filling part of the text, so it is emptied before it is
        // returned.
        slot.clear();
    }
    return slot;
}

} // namespace

FileToPSRIPData::FileToPSRIPData(FileToPSType* type) : HvRIPData(type) {}

FileToPSType* FileToPSRIPData::owner() {
    return static_cast<FileToPSType*>(get_type());
}

void FileToPSRIPData::ReadSettings(IHvArchive& archive) {
    int32_t has_converter = 0;
    archive >> has_converter;
    // The flag is consumed first, and the plug-in's type then reads its own settings from the same
    // archive. This order has to mirror WriteSettings.
    if (has_converter != 0)
        SetConverter(owner()->create_converter(archive));
}

void FileToPSRIPData::WriteSettings(IHvArchive& archive) {
    if (!converter_) {
        archive << int32_t(0);
        return;
    }
    archive << int32_t(1);
    converter_->SaveSettings(archive);
}

int32_t FileToPSRIPData::GetKind() {
    if (!converter_)
        return 4;
    const int32_t kind = converter_->GetIntValue(data_kind);
    // For example, a converter kind of 0 is passed on as 0, while 2 comes out as 4 and so gets the
    // same profile clearing in ApplyToJob as a job without converter.
    return kind == 2 ? 4 : kind;
}

void FileToPSRIPData::LimitSettings(JobSettings& settings) {
    limit_settings(settings, owner()->common_limits());
}

InterfacePtr<IHvUnknown> FileToPSRIPData::GetConverter() {
    // The cast selects the base face, and the one-argument pointer adds its own reference, so the
    // caller's copy and converter_ are released independently.
    return InterfacePtr<IHvUnknown>(static_cast<IHvUnknown*>(converter_.get()));
}

void FileToPSRIPData::SetConverter(InterfacePtr<IHvUnknown> converter) {
    // The query comes first so that pointers of the same interface are compared; addresses of
    // different faces of one object may differ. Setting the object already held changes nothing.
    InterfacePtr<IHvFileToPS> face = converter.query<IHvFileToPS>();
    if (face.get() != converter_.get())
        converter_ = std::move(face);
}

void FileToPSRIPData::ApplyToJob(Job& job) {
    JobSettings settings = job.get_settings();
    // Adds to the clearing by kind below. A job without converter (kind 4) and with colour_mode 3
    // loses its link profile, its CMYK link and its source link profile; with another colour mode
    // it keeps the CMYK link.
    if (settings.colour_mode == 3) {
        settings.set_link_profile(L"");
        settings.set_cmyk_link(L"");
    }
    switch (GetKind()) {
    case 2:
        if (settings.clear_cmyk_source)
            settings.set_cmyk_source(L"");
        settings.set_cmyk_link(L"");
        break;
    case 0:
    case 4:
        settings.set_source_link_profile(L"");
        settings.set_link_profile(L"");
        break;
    default:
        break;
    }
    job.set_settings(settings);

    if (!converter_) {
        // Read as it is: the spool file is the job's data. Without its size
        // the job would show no size and leave no entry in the job log.
        job.data_size = get_file_size64(job.spool_path);
        job.page_size_known = false;
        job.resolution_known = false;
        job.page_count = 0;
        return;
    }
    job.data_size = converter_->GetDataSize();
    job.page_size_known = converter_->GetIntValue(page_size_known) != 0;
    // The converter answers the opposite question, whether the resolution is unknown, so 0 makes
    // this true.
    job.resolution_known = converter_->GetIntValue(resolution_unknown) == 0;
    job.converter_flag = converter_->GetIntValue(converter_flag) != 0;
    job.page_count = converter_->GetIntValue(page_count);
    if (job.page_size_known) {
        converter_->GetCustomPageSize(&job.width_inches, &job.height_inches);
        converter_->GetPixelSize(&job.width_pixels, &job.height_pixels);
    }
    apply_ppd_choices(job);
}

void FileToPSRIPData::apply_ppd_choices(Job& job) {
    JobSettings& settings = job.settings;
    IPrinterTypeAccess* printer = find_loaded_printer_type(settings.printer_type_name);
    // A name that matches no loaded printer type is ignored. The job's own type then stays in
    // printer, and the names below are checked against that one.
    if (const wchar_t* name = converter_->GetStringValue(printer_type_name)) {
        if (IPrinterTypeAccess* named = find_loaded_printer_type(name)) {
            settings.set_printer_type_name(name);
            printer = named;
        }
    }
    // A re-created job keeps what it had.
    if (job.source_kind == Job::source_recreated)
        return;
    // Without a printer type there is no PPD to check a name against: only
    // the choices that need none are taken.
    if (const wchar_t* slot = converter_->GetStringValue(input_slot)) {
        const std::wstring name = slot;
        // "Spooler" stands for the slot set on the job's input method, and "AutoSelectTray" is
        // stored as an empty slot. Another name must have a text in the printer type; otherwise
        // the slot the job already has stays.
        if (name == L"Spooler")
            settings.set_input_slot(input_method_slot(job.input_id));
        else if (name == L"AutoSelectTray")
            settings.set_input_slot(L"");
        else if (printer != nullptr && !printer->get_input_slot_text(name).empty())
            settings.set_input_slot(name);
    }
    if (const wchar_t* size = converter_->GetStringValue(page_size)) {
        const std::wstring name = size;
        // "Custom" needs no printer type. With printer null, "Custom" is stored, while a name such
        // as "A4" leaves the page size as it was.
        if (name == L"Custom" || (printer != nullptr && !printer->get_page_size_text(name).empty()))
            settings.set_page_size(name);
    }
    if (const wchar_t* media = converter_->GetStringValue(media_type)) {
        const std::wstring name = media;
        if (printer != nullptr && !printer->get_media_type_text(name).empty())
            settings.set_media(name);
    }
}
