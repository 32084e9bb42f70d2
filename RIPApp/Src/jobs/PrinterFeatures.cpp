#include "jobs/PrinterFeatures_private.h"

#include "jobs/JobSettings.h"
#include "jobs/PrinterTypeAccess.h"

// Printer types do not report their features to the job model yet: every
// finishing choice shows as not applying.
bool duplex_applies(const JobSettings&) { return false; }
bool calibration_applies(const JobSettings&) { return false; }
bool stapling_applies(const JobSettings&) { return false; }
