/*
 * Answers whether duplexing, calibration and stapling apply to a job's settings by asking their
 * printer type, which is fetched from the settings on each call and may be null.
 */
#include "jobs/PrinterFeatures_private.h"

#include "jobs/JobSettings.h"
#include "jobs/PrinterTypeAccess.h"

bool duplex_applies(const JobSettings& settings) {
    IPrinterTypeAccess* type = settings.get_printer_type();
    return type != nullptr &&
           type->is_duplex_allowed(settings.input_slot, settings.media_type, settings.page_size);
}

bool calibration_applies(const JobSettings& settings) {
    IPrinterTypeAccess* type = settings.get_printer_type();
    // Any nonzero answer counts, a negative one too, whereas stapling needs at least 1.
    return type != nullptr && type->get_feature(HvHasCalibration) != 0;
}

bool stapling_applies(const JobSettings& settings) {
    IPrinterTypeAccess* type = settings.get_printer_type();
    return type != nullptr && type->get_feature(HvHasStapler) >= 1;
}
