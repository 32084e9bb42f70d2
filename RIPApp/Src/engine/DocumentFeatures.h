#pragma once
// The print options a document carries as PPD feature code, taken into its
// job's settings when the job's printer type offers them, and the input slot
// checked against the PPD's constraints for the page size and media. Both
// leave a note on the job for what they refuse or change.

#include <string>

class IPrinterTypeAccess;
class Job;

// The feature keyword (with its "*") and its option as the document gives
// them. True when the job must be written back at once; a slot the input
// method chose is published with the pipeline's next write-back.
bool apply_document_feature(Job& job, const std::string& keyword, const std::string& option);

// Re-checks the job's input slot for its page size and media against type's
// constraints; nothing without a type. The caller writes the job back.
void choose_input_slot_for(Job& job, IPrinterTypeAccess* type);
