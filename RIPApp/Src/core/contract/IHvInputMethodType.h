#pragma once
// An input method type (a hot folder, a spooler): one object per
// "InputMethodType" registration. Implemented by input-method plug-ins.

#include "foundation/IHvUnknown.h"

#include <cstdint>

class IHvArchive;
class IHvInputMethod;
class IHvJobSubmission;
class IHvPPDInfo;
class IHvPrinter;

class IHvInputMethodType : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvInputMethodType";
    static constexpr const char* interface_name = interface_name_text;

    // 1: a settings dialog when one is made; 2: a "More Options" dialog.
    enum : int32_t {
        feature_settings_dialog = 1,
        feature_more_options = 2,
        feature_watches_folder = 3,
        feature_spooler = 4
    };

    // The type's key.
    virtual const wchar_t* GetName() = 0;
    // Non-zero when the type has the feature.
    virtual int32_t GetFeature(int32_t id) = 0;
    virtual void GetDefaultSettings(IHvArchive& archive) = 0;
    // printer is a matching printer or null; one reference for the caller.
    virtual IHvInputMethod* CreateInputMethod(IHvJobSubmission* submission, IHvPrinter* printer,
                                              IHvPPDInfo* ppd, IHvArchive& settings) = 0;

protected:
    ~IHvInputMethodType() = default;
};
