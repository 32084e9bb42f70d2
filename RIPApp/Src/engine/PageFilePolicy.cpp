/*
 * Decides from the printer type's features and the job's settings whether pages go to files, and
 * hands an HVFWriter the description stored with them. The two functions share no state, only read
 * the settings, and both cope with a missing printer type.
 */
#include "engine/PageFilePolicy.h"

#include "core/contract/HvPrinterFeatures.h"
#include "foundation/MemArchive.h"
#include "hvf/HVFWriter.h"
#include "jobs/JobSettings.h"
#include "jobs/PPDNames.h"
#include "jobs/PrinterTypeAccess.h"

#include <utility>
#include <vector>

namespace {

// The wide texts of the first page file.
constexpr uint16_t colour_text_tag = 32770;
constexpr uint16_t printer_type_tag = 32771;
constexpr uint16_t media_tag = 32772;

} // namespace

bool keeps_page_files(const JobSettings& settings, bool direct) {
    IPrinterTypeAccess* type = settings.get_printer_type();
    if (type == nullptr)
        return true;
    if (type->get_feature(HvRequiresHvPage) != 0)
        return true;
    // Line-by-line support matters only when direct is false; a direct job passes on to the tests
    // below without it.
    if (!direct && type->get_feature(HvSupportsLineByLine) == 0)
        return true;
    // One copy needs no support from the printer, so the feature is asked for only from two copies
    // up.
    if (settings.copies > 1 && type->get_feature(HvDoesMultipleCopies) == 0)
        return true;
    // The flags that choose the output folder keep the pages.
    if (settings.varl_proof || settings.keep_ripped || settings.rip_only ||
        settings.hold_for_preview)
        return true;
    if (is_manual_slot(settings.input_slot))
        return true;
    return settings.create_archive;
}

void describe_job_in_page_files(HVFWriter& writer, const JobSettings& settings, bool grey) {
    MemArchive archive;
    settings.write(archive);
    MemArchive::Block block;
    uint32_t length = 0;
    archive.detach(block, length);
    std::vector<uint8_t> record(block.get(), block.get() + length);

    // Without a loaded type the name kept in the settings is written instead, so the entry is
    // still filled.
    IPrinterTypeAccess* type = settings.get_printer_type();
    std::vector<HVFWriter::Text> texts = {
        {colour_text_tag,
         grey ? settings.get_gray_adjustment_text() : settings.get_colour_target_text()},
        {printer_type_tag, type != nullptr ? type->get_device_name() : settings.printer_type_name},
        {media_tag, settings.media_type},
    };
    writer.set_job_settings(std::move(record), settings.copies, std::move(texts));
}
