#pragma once
// ProxyPSPageSetup: the one page setup the interpreter is given for a job. It
// passes each call on to the page setups added to it, in the order they were
// added (the processor adds the control-scale page setup, then the proof-mark
// page setup).
//
// Made with HvObject, one per job; the processor adds the page setups before
// the interpreter's job starts, and all calls then come from the interpreter
// on the processor's thread.

#include "core/contract/IHvPSPageSetup.h"
#include "foundation/InterfacePtr.h"

#include <cstdint>
#include <vector>

class ProxyPSPageSetup : public IHvPSPageSetup {
public:
    ProxyPSPageSetup() = default;

    // "IHvUnknown" and "IHvPSPageSetup".
    void* find_interface(const char* const& name);

    void PreparePage(int32_t a, int32_t b, int32_t c, int32_t d) override;
    // With result true, a page setup that answers false ends the round: the
    // proxy answers false and calls no further page setup. Otherwise it
    // answers result.
    bool AddPageMarks(IHvPSPageDevice* page_device, IHvPSPrinterTypeInfo* type_info, int32_t value,
                      bool reset, bool result, IHvUnknown* sink) override;

    // Keeps a reference to the page setup until the proxy is destroyed or
    // cleared.
    void add(IHvPSPageSetup* page_setup);
    // Lets go of every page setup.
    void clear();

protected:
    ~ProxyPSPageSetup() = default;

private:
    std::vector<InterfacePtr<IHvPSPageSetup>> page_setups_;
};
