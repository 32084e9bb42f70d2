/*
 * Sets up one press and one watched hot folder on a fresh program folder, and describes the inputs
 * and printers in text lines. Both halves work on the global printer and input lists, which must
 * exist before the set-up runs. Each set-up step builds its object completely, hands it to its
 * list and then writes that list out. The description reads the same lists back, so it also
 * reports what was added later.
 */
#include "Win/views/FirstStart.h"

#include "core/contract/IHvInputMethodType.h"
#include "foundation/PathNames.h"
#include "foundation/osl_exception.h"
#include "jobinput/InputList.h"
#include "jobinput/InputMethod.h"
#include "jobinput/InputMethodType.h"
#include "jobs/JobSettings.h"
#include "platform/Unicode.h"
#include "printers/Printer.h"
#include "printers/PrinterList.h"
#include "printers/PrinterType.h"
#include "printers/PrinterTypes.h"

#include <filesystem>
#include <memory>

namespace {

constexpr wchar_t hot_folder_type[] = L"Hot Folder";

void add_press(const std::wstring& type_name) {
    PrinterType* type = find_printer_type(type_name);
    PrinterList* printers = get_the_printer_list();
    // Both pointers are tested together, so the message names both possible causes.
    if (type == nullptr || printers == nullptr)
        throw osl_logic_error(L"No printer type " + type_name +
                              L" or no printer list for the first start.");
    auto printer = std::make_unique<Printer>(*type);
    printer->set_name(printer->get_plugin_type());
    // The id is read before the add call, because argument evaluation order is unspecified and
    // release() could otherwise empty the pointer first.
    const int32_t id = printer->get_id();
    printers->add(id, printer.release());
    printers->save();
}

void add_hot_folder() {
    InputMethodType* type = find_input_method_type(hot_folder_type);
    InputList* inputs = get_the_input_list();
    if (type == nullptr || inputs == nullptr)
        throw osl_logic_error(L"No hot folder type or no input list for the first start.");
    std::unique_ptr<InputMethod> method{type->create_input_method()};
    // A new hot folder proposes the program folder's "Hot Folder"; its
    // dialog makes the folder when the operator agrees.
    const std::wstring folder = method->get_description();
    // A folder that already exists is no error. A failure throws here, before the input joins the
    // list, so no input is added for a folder that could not be made.
    std::filesystem::create_directories(platform::to_utf8(folder));
    method->set_name(get_last_component(folder));
    // The settings are changed in a local copy and take effect only through set_job_settings.
    JobSettings settings = method->get_job_settings();
    settings.delete_input = true;
    method->set_job_settings(settings);
    method->set_enabled(true);
    inputs->add_input_method(method.release());
    inputs->store();
}

} // namespace

void set_up_first_start(const std::wstring& printer_type_name) {
    add_press(printer_type_name);
    add_hot_folder();
}

std::vector<std::wstring> where_files_go() {
    std::vector<std::wstring> lines;
    if (InputList* inputs = get_the_input_list())
        for (const int32_t id : inputs->get_order()) {
            // The unique_ptr frees what get returns after each round.
            std::unique_ptr<InputMethod> method{inputs->get(id)};
            // Ids that give no object are passed over, as are inputs of types that do not watch a
            // folder.
            if (!method ||
                !method->get_type().has_feature(IHvInputMethodType::feature_watches_folder))
                continue;
            lines.push_back(L"Hot folder \"" + method->get_name() + L"\" takes files from " +
                            method->get_description() +
                            (method->is_enabled() ? L"." : L" (switched off)."));
        }
    // A missing list adds no lines and is no error, unlike in the set-up.
    if (PrinterList* printers = get_the_printer_list())
        for (const int32_t id : printers->get_order()) {
            std::unique_ptr<Printer> printer{printers->get_copy(id)};
            if (!printer)
                continue;
            std::wstring status;
            printer->get_status_text(status);
            lines.push_back(L"Printer \"" + printer->get_name() + L"\" (" +
                            printer->get_type_name() + L"): " + status);
        }
    return lines;
}
