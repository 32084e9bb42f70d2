// The queue view's summary sheet command and the operations it is made of,
// each handed to the printed forms (Win/forms).

#include "Win/views/CHalvion6View.h"

#include "Win/forms/JobQueueDump.h"
#include "Win/forms/JobRow.h"
#include "Win/forms/SummarySections.h"
#include "Win/forms/SummarySheet.h"
#include "Win/views/CHalvion6Doc.h"
#include "core/CoreLog.h"
#include "printers/PrinterList.h"

#include <ctime>

namespace {

// Copies the rows by value, skipping any index for which GetRow gives null, so the result can be
// shorter than GetRowCount. An empty document gives an empty vector.
std::vector<JobRow> queue_rows(const CHalvion6Doc& document) {
    std::vector<JobRow> rows;
    for (int i = 0; i < document.GetRowCount(); ++i)
        if (const JobRow* row = document.GetRow(i))
            rows.push_back(*row);
    return rows;
}

} // namespace

// The two held keys become options of the run: Control sets keep_unqueued and Shift sets dump, and
// both can be on together.
void CHalvion6View::OnPrintSummaryInfo(bool control_held, bool shift_held) {
    forms::SummarySheetRun run;
    run.keep_unqueued = control_held;
    run.dump = shift_held;
    run.now = std::time(nullptr);
    // The rows are handed over as a callback, so they are read from the document when the form
    // asks for them, not while the run is being filled in.
    run.job_rows = [this] { return queue_rows(document_); };
    run.dump_folders = forms::job_queue_dump_folders();
    forms::print_summary_sheet(run);
}

void CHalvion6View::FillInputMethodSummary(SummaryTokens& tokens, InputMethod& input_method) {
    forms::fill_input_method_summary(tokens, input_method);
}

void CHalvion6View::FillPrinterSummary(SummaryTokens& tokens, const Printer& printer) {
    forms::fill_printer_summary(tokens, printer);
}

std::string CHalvion6View::YesNoText(int32_t flag) {
    return forms::yes_no_text(flag);
}

std::string CHalvion6View::EscapeBackslashes(std::string text) {
    return forms::escape_summary_text(text);
}

// Without a printer list this is logged, nothing is dumped and the caller gets an empty string.
// Otherwise the dump works on copies of the document's present rows.
std::string CHalvion6View::WriteJobQueueDump(const std::vector<int32_t>& printer_ids) {
    PrinterList* printers = get_the_printer_list();
    if (printers == nullptr) {
        log_missing_list(L"Printer List");
        return {};
    }
    return forms::write_job_queue_dump(queue_rows(document_), printer_ids, *printers,
                                       forms::job_queue_dump_folders());
}

void CHalvion6View::WriteFeatureLine(std::ostream& out, const Printer& printer, const char* name,
                                     int32_t id) {
    forms::write_feature_line(out, printer, name, id);
}
