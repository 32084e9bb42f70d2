/*
 * Fills a WindowServices one callback at a time with lambdas that capture nothing and return fixed
 * answers, so no state passes between calls. The queue part starts from the view's default dialogs
 * and then has single entries replaced. The two settings callbacks also reach the global input and
 * printer lists to end a checkout.
 */
#include "FakeWindowServices.h"

#include "foundation/osl_exception.h"
#include "jobinput/InputList.h"
#include "jobinput/InputMethod.h"
#include "printers/Printer.h"
#include "printers/PrinterList.h"

namespace test_support {

WindowServices fake_window_services() {
    WindowServices services;
    services.job_log.export_job = [](QWidget*, const Job&) {};
    services.job_log.job_settings = [](QWidget*, Job&, const JobDialogMode&) { return false; };
    // Takes job_log as its argument, so the two job_log entries are set first; an entry replaced
    // before this assignment would be overwritten by it.
    services.queue = CHalvion6View::default_dialogs(services.job_log);
    services.queue.choose_file_to_print = [](QWidget*) { return std::wstring(); };
    services.queue.choose_export_path = [](QWidget*, const std::wstring&, const std::wstring&) {
        return std::wstring();
    };
    services.queue.job_sheet = [](QWidget*, Job&, bool, bool) { return false; };
    services.queue.preferences = [](QWidget*) {};
    services.queue.system_preferences = [](QWidget*, bool&) { return false; };
    services.queue.enter_role_password = [](QWidget*, int32_t) { return false; };
    services.queue.download_cid_font = [](QWidget*) {};
    services.queue.named_job_sets = [](QWidget*) {};
    services.queue.target_adjustment = [](QWidget*, bool) {};
    services.queue.import_archive = [](QWidget*) {};
    services.queue.separations = [](QWidget*) {};
    services.input_method = [](QWidget*, InputMethod& method, bool is_new) {
        if (InputList* list = get_the_input_list(); list != nullptr && !is_new) {
            InputMethod* copy = &method;
            list->undo_checkout(method.get_id(), copy);
        }
        return false;
    };
    services.printer_settings = [](QWidget*, CHalvion6Doc&, bool new_printer, Printer& printer,
                                   bool checked_out) {
        // A new printer, or one not checked out, has no checkout to undo.
        if (checked_out && !new_printer)
            if (PrinterList* list = get_the_printer_list()) {
                Printer* copy = &printer;
                list->undo_checkout(printer.get_id(), copy);
            }
        return false;
    };
    // The body only throws, so without the written return type the lambda would return void.
    services.colour_engine = []() -> std::unique_ptr<VEKLinkerImp> {
        throw osl_runtime_error(L"The tests' window services have no colour engine.");
    };
    return services;
}

} // namespace test_support
