/*
 * Describes one press model to the server and makes its printers. The texts come from the model's
 * row and are copied into the caller's buffers within their capacity; a new printer starts with
 * default settings and a folder named after its type.
 */
#include "PressType.h"

#include "PluginKit.h"
#include "PressPrinter.h"

namespace virtual_press {

// The model is held by reference and must outlive this object.
PressType::PressType(const PressModel& model, std::wstring program_folder)
    : model_(model), program_folder_(std::move(program_folder)) {}

void PressType::GetName(wchar_t* buffer, int32_t capacity) {
    plugin_kit::copy_text(model_.type_name, buffer, capacity);
}

void PressType::GetDescription(wchar_t* buffer, int32_t capacity) {
    plugin_kit::copy_text(model_.description, buffer, capacity);
}

IHvPrinter* PressType::CreatePrinter(IHvUnknown*) {
    Settings settings;
    settings.output_folder = default_output_folder();
    return new PressPrinter(model_, std::move(settings));
}

void PressType::GetModelStrings(char* model, int32_t model_capacity, char* second,
                                int32_t second_capacity) {
    plugin_kit::copy_text(std::string(model_.model_string), model, model_capacity);
    plugin_kit::copy_text(std::string(), second, second_capacity);
}

// An empty program folder and a type named "A" give "./Press Output/A".
std::wstring PressType::default_output_folder() const {
    // Without a program folder, the current folder's "Press Output".
    const std::wstring base = program_folder_.empty() ? std::wstring(L".") : program_folder_;
    return base + L"/Press Output/" + model_.type_name;
}

// Leaves an empty text, so the caller never reads an unset buffer.
void PressType::GetText(int32_t, wchar_t* buffer, int32_t capacity) {
    if (buffer != nullptr && capacity > 0)
        buffer[0] = L'\0';
}

} // namespace virtual_press
