#pragma once
// The printer type object of one press model: its name, description, model
// strings and features from the model's row, and new virtual presses whose
// output folder is "<program>/Press Output/<type name>" until the printer's
// stored settings name another. Holds nothing that changes: any thread.

#include "PluginKit.h"
#include "PressModels.h"

#include "core/contract/IHvPrinterType.h"

#include <atomic>
#include <string>

namespace virtual_press {

class PressType final : public plugin_kit::Counted<IHvPrinterType> {
public:
    PressType(const PressModel& model, std::wstring program_folder);

    void GetName(wchar_t* buffer, int32_t capacity) override;
    void Reserved1() override {}
    void GetDescription(wchar_t* buffer, int32_t capacity) override;
    int32_t GetFeature(int32_t id) override { return model_.feature(id); }
    IHvPrinter* CreatePrinter(IHvUnknown* info) override;
    void GetModelStrings(char* model, int32_t model_capacity, char* second,
                         int32_t second_capacity) override;
    // The server's own run-length coding serves the press's pages.
    IHvUnknown* GetCompression() override { return nullptr; }
    // The press has no texts of its own.
    void GetText(int32_t id, wchar_t* buffer, int32_t capacity) override;

    // Where a new press of the type writes its pages.
    std::wstring default_output_folder() const;

private:
    ~PressType() = default;

    const PressModel& model_;
    std::wstring program_folder_;
};

} // namespace virtual_press
