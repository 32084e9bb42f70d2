#pragma once
// SepsTransform: the separations stages' transform of a spot colour's values
// (Lab when the profile takes Lab) to the press's CMYK, through the A2B0
// transform of the stage's separation profile. The spot-colour lookup calls
// it once per tint level to build a colour's device table.
//
// The lookup gives Lab in the legacy 16-bit encoding (L* 100 = 65280); the
// profile's transforms take and give the full range (L* 100 = 65535): values
// are rescaled on the way in and, for a Lab output, on the way out.
//
// The profile is the stage's and outlives the transform; one thread at a time.

#include "colour/ColorTransform.h"

class iccDeviceLink;

class SepsTransform : public ColorTransform {
public:
    // Without a profile every colour is left as it is.
    explicit SepsTransform(iccDeviceLink* profile) : profile_(profile) {}

    bool transform(std::span<const uint16_t, 4> source,
                   std::span<uint16_t, 4> destination) override;

private:
    iccDeviceLink* profile_;
};

// The frame stage's name for the same transform.
using FrmSepsTransform = SepsTransform;
