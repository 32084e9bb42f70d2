#pragma once
// The PostScript interpreter: one object for the whole server. Implemented
// by the interpreter plug-in; called on the thread of the pipeline that runs
// the job, which the interpreter calls back on.

#include "foundation/IHvUnknown.h"

#include <cstdint>

class IHvPSColor;
class IHvPSCommand;
class IHvPSMemory;
class IHvPSPageDevice;
class IHvPSPrinterList;
class IHvPSTextOut;

class IHvPostScriptRIP : public IHvUnknown {
public:
    static constexpr char interface_name_text[] = "IHvPostScriptRIP";
    static constexpr const char* interface_name = interface_name_text;

    // version is 1; the four host objects of the PostScript environment.
    virtual bool Initialize(int32_t version, IHvPSMemory* memory, IHvPSPrinterList* printers,
                            IHvPSTextOut* text_out, IHvPSCommand* command) = 0;
    // The interpreter's own page device, with a reference for the caller.
    virtual IHvPSPageDevice* GetPageDevice() = 0;
    // The objects of a job, lent for the job, in this order: its page device
    // (IHvPSPageDevice), mode 1 to 3, its image output (IHvPSImageOutput) or
    // null, its page setup (IHvPSPageSetup) or null, its colour set-up or
    // null, and a text output (IHvPSTextOut) of the job's own in place of the
    // environment's, or null.
    virtual bool StartJob(IHvUnknown* page_device, int32_t mode, IHvUnknown* output,
                          IHvUnknown* page_setup, IHvPSColor* colour, IHvUnknown* text_out) = 0;
    virtual bool Execute(const char* text, int32_t length) = 0;
    // Ends the current piece of input.
    virtual void EndInput() = 0;
    virtual void Interrupt() = 0;
    virtual bool EndJob() = 0;
    virtual void Shutdown() = 0;

protected:
    ~IHvPostScriptRIP() = default;
};
