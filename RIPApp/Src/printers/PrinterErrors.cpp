/*
 * Builds the texts of print-output failures and throws them as osl_runtime_error. A failure is
 * first traced back from the page output to its printer, whose status text is preferred over the
 * name of the calling function. The manual-feed check and its throw are separate, so a caller can
 * test the job before raising.
 */
#include "printers/PrinterErrors.h"

#include "core/contract/IHvJobInfo.h"
#include "core/contract/IHvPageOutput.h"
#include "core/contract/IHvPrinter.h"
#include "foundation/InterfacePtr.h"
#include "foundation/TextCatalogue.h"
#include "foundation/osl_exception.h"

#include <array>
#include <string>

namespace {

constexpr int32_t status_capacity = 256;
constexpr int32_t status_is_error = 3;

} // namespace

void throw_printer_error(IHvPageOutput* output, const wchar_t* function) {
    std::wstring text = get_text(print_text::printer_error);
    InterfacePtr<IHvPrinter> printer;
    if (output != nullptr)
        printer = InterfacePtr<IHvPrinter>(
            static_cast<IHvPrinter*>(output->QueryInterface(IHvPrinter::interface_name)), false);
    std::array<wchar_t, status_capacity> status{};
    if (printer && printer->GetStatus(status.data(), status_capacity) == status_is_error) {
        // Ends the text even if the plug-in filled the whole buffer; without this, appending it
        // could read past the array.
        status.back() = L'\0';
        text += get_text(print_text::printer_says);
        text += status.data();
    } else if (function != nullptr) {
        text += L" (";
        text += function;
        text += L")";
    }
    throw osl_runtime_error(text);
}

bool has_alignment(IHvJobInfo* job) {
    // A null job counts as having no alignments.
    return job != nullptr && job->GetAlignmentSet();
}

void throw_manual_feed_aligned() {
    throw osl_runtime_error(get_text(print_text::manual_feed_aligned));
}
