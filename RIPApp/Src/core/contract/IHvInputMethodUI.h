#pragma once
// An input method's own dialogs. Implemented by input-method plug-ins.

#include "core/contract/HvWindow.h"
#include "foundation/IHvUnknown.h"

#include <cstdint>

// A check the server hands to the dialog: true when the text (a folder or a
// spooler name) is accepted.
extern "C" {
using HvCheckCallback = bool (*)(HvWindow parent, const wchar_t* text);
}

class IHvInputMethodUI : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvInputMethodUI";
    static constexpr const char* interface_name = interface_name_text;

    virtual bool ShowSettingsDialog(HvWindow parent, HvCheckCallback check) = 0;
    virtual int32_t ShowDialog(int32_t kind, HvWindow parent, HvCheckCallback check) = 0;

protected:
    ~IHvInputMethodUI() = default;
};
