#pragma once
// One printer instance of a printer plug-in. Its other faces are asked for by
// name: IHvPageOrder, IHvPageOutput, IHvPrinterConfig, IHvPrinterUI.

#include "foundation/IHvUnknown.h"

#include <cstdint>

class IHvArchive;

class IHvPrinter : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvPrinter";
    static constexpr const char* interface_name = interface_name_text;

    // The server passes 512 characters.
    virtual void GetName(wchar_t* buffer, int32_t capacity) = 0;
    // The server passes 32 characters.
    virtual void GetTypeName(wchar_t* buffer, int32_t capacity) = 0;
    virtual void GetModelName(wchar_t* buffer, int32_t capacity) = 0;
    // An id of HvPrinterFeatures.h; 0 when the printer lacks the feature.
    virtual int32_t GetFeature(int32_t id) = 0;
    virtual void SaveSettings(IHvArchive& archive) = 0;
    virtual void LoadSettings(IHvArchive& archive) = 0;
    virtual bool IsConfigured() = 0;
    // Non-zero while the printer cannot take a job.
    virtual int32_t IsBusy() = 0;
    // The server passes 256 characters; 3 or 4 when the text holds an error.
    virtual int32_t GetStatus(wchar_t* buffer, int32_t capacity) = 0;
    // A job whose page output has ended: 1 failed, 2 finished, 3 printed
    // (*pages_printed is then final and kept with the job), 5 still
    // printing; any other answer is no news.
    virtual int32_t GetJobStatus(int32_t job_id, int32_t* pages_printed) = 0;
    // Stops a job the printer still prints after its page output ended; 3
    // when it had already been printed. *pages_printed comes preset to 0.
    virtual int32_t StopJob(int32_t job_id, int32_t* pages_printed) = 0;
    // Not called by the server.
    virtual void Reserved2() = 0;
    // Called for every printer after the printer list is loaded and before
    // it is saved.
    virtual void Reset() = 0;
    virtual void Stop(int32_t) = 0;
    // Seconds; 120 by default.
    virtual void SetTimeout(int32_t seconds) = 0;
    // The path of the job queue dump the operator asked for with the summary
    // sheet, as narrow text; what the plug-in does with it is its own
    // business. A plug-in that keeps no diagnostics need not answer.
    virtual void SetDumpFile(const char* path) { (void)path; }

protected:
    ~IHvPrinter() = default;
};
