/*
 * Asks the printer type's PPD for a substitute page size and, when it differs from the job's,
 * notes the change and stores it. Without PPD information, or when the substitute is the same
 * size, the job is left untouched and gets no note.
 */
#include "engine/MediaSizeConversion.h"

#include "core/HalvionPrefs.h"
#include "core/contract/IHvPPDInfo.h"
#include "foundation/TextCatalogue.h"
#include "jobs/Job.h"
#include "jobs/PageSizeAlternatives.h"
#include "jobs/PrinterTypeAccess.h"

#include <string>

namespace {

// The preference's modes, and the notes that name them (old size, new size).
constexpr int32_t metric_to_us = 1;
constexpr uint32_t metric_to_us_text = 1061;
constexpr uint32_t us_to_metric_text = 1062;

} // namespace

bool apply_media_size_conversion(Job& job, IPrinterTypeAccess& type) {
    InterfacePtr<IHvPPDInfo> ppd = type.get_ppd_info();
    if (!ppd)
        return false;
    const std::wstring before = job.settings.page_size;
    const std::wstring after = substitute_page_size_w(before, *ppd.get());
    if (after == before)
        return false;
    const int32_t mode = the_prefs != nullptr ? the_prefs->get_auto_convert() : 0;
    // The mode only selects the note's wording here; the size was already chosen above. Mode 1
    // gives text 1061, any other value 1062.
    const uint32_t text = mode == metric_to_us ? metric_to_us_text : us_to_metric_text;
    job.add_note(
        format_text2(text, type.get_page_size_text(before), type.get_page_size_text(after)));
    job.settings.set_page_size(after);
    return true;
}
