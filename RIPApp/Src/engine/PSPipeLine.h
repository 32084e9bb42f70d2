#pragma once
// PSPipeLine: the RIP pipeline of every job whose input type goes through the
// PostScript interpreter, and the base of SpoolPipeLine. It answers the same
// interface names as every job pipeline ("IHvUnknown" and "IRIPPipeLine" with
// the IRIPPipeLine face, "IPipeLine" and "IRunnable" with the pipeline).
//
// Created as HvObject<PSPipeLine> (or of a class derived from it) by the
// Scheduler, which owns it through its pipeline register.

#include "engine/StdRIPPipeLine.h"

class PSPipeLine : public StdRIPPipeLine {
public:
    PSPipeLine() = default;

protected:
    ~PSPipeLine() = default;

    // The interpreter's page device chooses the input slot later, so none is
    // checked when the RIP starts.
    void choose_input_slot(IPrinterTypeAccess* type) override;
};
