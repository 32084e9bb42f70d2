#pragma once
// The system-services face of a plug-in's host object. It has no state of its
// own: message boxes go to the user interface (display_message), log lines
// to the system log, job notes to the Scheduler, and printer names are read
// from the printer list. Callable from any plug-in thread; every call but
// DisplayMessage returns without waiting, and none throws.

#include "core/contract/IHvSysServices.h"

class HvSysServices : public IHvSysServices {
public:
    int32_t DisplayMessage(const wchar_t* text, int32_t type, int32_t default_answer,
                           const wchar_t* log_prefix, int32_t timeout_seconds) override;
    void LogMessage(const wchar_t* text) override;
    bool IsPrinterNameFree(const wchar_t* name) override;
    void AddJobWarning(const wchar_t* text, int32_t job_id) override;
    void AddJobError(const wchar_t* text, int32_t job_id) override;

protected:
    ~HvSysServices() override = default;
};
