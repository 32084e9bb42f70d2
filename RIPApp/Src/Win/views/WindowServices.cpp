/*
 * Checks that the bundle of window services is whole and lends parts of it to the layers below.
 * The check walks a table that pairs a part's name with a test for an empty function, so the gaps
 * come out in table order. The installer's constructor hands the input method interface, the
 * printer dialog and the colour engine factory to setter functions, and its destructor withdraws
 * them in the reverse order. What it registers refers to the main window and the document, so both
 * must outlive the installer.
 */
#include "Win/views/WindowServices.h"

#include "jobinput/InputMethodUi.h"
#include "printers/PrinterSettingsDialog.h"

namespace {

// Lambdas without captures convert to this plain function pointer, which lets the table be
// constexpr. A part added to WindowServices goes unchecked until it has a row there.
struct ServicePart {
    const wchar_t* name;
    bool (*present)(const WindowServices& services);
};

// Every part, named as the start-up's refusal names it.
constexpr ServicePart service_parts[] = {
    {L"the file chooser of Print File",
     [](const WindowServices& s) { return bool(s.queue.choose_file_to_print); }},
    {L"the file chooser of the log exports",
     [](const WindowServices& s) { return bool(s.queue.choose_export_path); }},
    {L"the job parameters sheet", [](const WindowServices& s) { return bool(s.queue.job_sheet); }},
    {L"the status and log windows",
     [](const WindowServices& s) { return bool(s.queue.open_window); }},
    {L"the preferences dialog", [](const WindowServices& s) { return bool(s.queue.preferences); }},
    {L"the system parameters dialog",
     [](const WindowServices& s) { return bool(s.queue.system_preferences); }},
    {L"the role password dialog",
     [](const WindowServices& s) { return bool(s.queue.enter_role_password); }},
    {L"the CID font download dialog",
     [](const WindowServices& s) { return bool(s.queue.download_cid_font); }},
    {L"the named job sets dialog",
     [](const WindowServices& s) { return bool(s.queue.named_job_sets); }},
    {L"the target adjustment dialog",
     [](const WindowServices& s) { return bool(s.queue.target_adjustment); }},
    {L"the job archive import",
     [](const WindowServices& s) { return bool(s.queue.import_archive); }},
    {L"the separation management dialog",
     [](const WindowServices& s) { return bool(s.queue.separations); }},
    {L"the box of commands this version lacks",
     [](const WindowServices& s) { return bool(s.queue.not_built); }},
    {L"the job log's export", [](const WindowServices& s) { return bool(s.job_log.export_job); }},
    {L"the job log's job-settings dialog",
     [](const WindowServices& s) { return bool(s.job_log.job_settings); }},
    {L"the input method dialog", [](const WindowServices& s) { return bool(s.input_method); }},
    {L"the printer settings dialog",
     [](const WindowServices& s) { return bool(s.printer_settings); }},
    {L"the colour engine", [](const WindowServices& s) { return bool(s.colour_engine); }},
};

} // namespace

std::vector<std::wstring> missing_window_services(const WindowServices& services) {
    std::vector<std::wstring> missing;
    for (const ServicePart& part : service_parts)
        if (!part.present(services))
            missing.emplace_back(part.name);
    return missing;
}

InstalledWindowServices::InstalledWindowServices(const WindowServices& services,
                                                 QWidget* main_window, CHalvion6Doc& document)
    : input_ui_(std::make_unique<WinInputMethodUi>(main_window, services.input_method)) {
    // Registered even when services.input_method is empty, unlike the two services below, which
    // are passed on only when set.
    set_input_method_ui(input_ui_.get());
    if (services.printer_settings)
        set_printer_settings_dialog(
            [main_window, &document, dialog = services.printer_settings](
                HvWindow, bool new_printer, Printer& printer, bool checked_out) {
                // The caller's window handle is dropped and main_window becomes the owner. The
                // dialog function is the lambda's own copy, but the document is held by reference.
                return dialog(main_window, document, new_printer, printer, checked_out);
            });
    if (services.colour_engine) {
        set_vek_engine_factory(services.colour_engine);
        // Remembered so that the destructor does not clear a factory this object never set.
        colour_engine_installed_ = true;
    }
}

InstalledWindowServices::~InstalledWindowServices() {
    if (colour_engine_installed_)
        set_vek_engine_factory({});
    set_printer_settings_dialog({});
    // Members are destroyed after this body, so the pointer is withdrawn while input_ui_ still
    // exists.
    set_input_method_ui(nullptr);
}
