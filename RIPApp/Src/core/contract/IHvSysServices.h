#pragma once
// The server's services for plug-ins: message boxes, the system log, printer
// names and job notes. Implemented by the server; callable from any thread.

#include "foundation/IHvUnknown.h"

#include <cstdint>

class IHvSysServices : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvSysServices";
    static constexpr const char* interface_name = interface_name_text;

    // Message box types and answers.
    enum : int32_t { box_ok = 0, box_ok_cancel = 1, box_yes_no = 2, box_yes_no_cancel = 3 };
    enum : int32_t { answer_ok = 0, answer_cancel = 1, answer_yes = 2, answer_no = 3 };

    // Shows a box through the user interface and blocks until it is closed;
    // timeout_seconds 0 is none, and on a time-out the box answers
    // default_answer. With a log prefix the answer is logged after it.
    virtual int32_t DisplayMessage(const wchar_t* text, int32_t type, int32_t default_answer,
                                   const wchar_t* log_prefix, int32_t timeout_seconds) = 0;
    // An error line of the system log.
    virtual void LogMessage(const wchar_t* text) = 0;
    // True when no printer's plug-in instance has that name, without case.
    virtual bool IsPrinterNameFree(const wchar_t* name) = 0;
    // Notes for the job with that id (IHvJobInfo::GetJobId); they do not wait.
    virtual void AddJobWarning(const wchar_t* text, int32_t job_id) = 0;
    virtual void AddJobError(const wchar_t* text, int32_t job_id) = 0;

protected:
    // The server object's own; a plug-in never calls it.
    virtual ~IHvSysServices() = default;
};
