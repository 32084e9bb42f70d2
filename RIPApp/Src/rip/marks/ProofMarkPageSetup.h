#pragma once
// ProofMarkPageSetup: the page setup that prints the proof label, a small
// framed box naming the job's colour path, at one of nine places of the page
// (the page device's mark position), turned with the page's rotation. It is
// drawn only on jobs whose colour settings are an approved combination; of a
// separated job only the frame plates (PagePlate.h) get the framed text, the
// other plates a white box.
//
// It keeps no state between pages beyond its queue of plates. Made with
// HvObject, one per job, by the PostScript processor; all calls come from the
// interpreter on the processor's thread. The queue base locks itself.

#include "rip/marks/SeparationsQueue.h"

#include "core/contract/IHvPSPageSetup.h"

#include <cstdint>

class ProofMarkPageSetup : public IHvPSPageSetup, public StdSeparationsQueue {
public:
    ProofMarkPageSetup() = default;

    // "IHvUnknown" and "IHvPSPageSetup": this object; "ISeparationsQueue": its
    // queue.
    void* find_interface(const char* const& name);

    void PreparePage(int32_t, int32_t, int32_t, int32_t) override {}
    // Draws the label unless reset is set or the page device's colour settings
    // are not approved; answers result.
    bool AddPageMarks(IHvPSPageDevice* page_device, IHvPSPrinterTypeInfo* type_info, int32_t,
                      bool reset, bool result, IHvUnknown* sink) override;

    virtual void draw_label(IHvPSPageDevice& page_device, IHvPSPrinterTypeInfo* type_info,
                            IHvUnknown* sink, bool frame_plate);

protected:
    ~ProofMarkPageSetup() = default;
};
