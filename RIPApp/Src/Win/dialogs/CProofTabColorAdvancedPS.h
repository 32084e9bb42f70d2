#pragma once
// CProofTabColorAdvancedPS: the advanced form of the colour page, for colour
// mode 3: the RGB colour space, the CMYK source, the destination, the
// rendering intent, the grey adjustment and the proof mark (ColourPage.h).
// Each time it comes to the front without CMYK source or destination
// profiles to choose from it warns, and opens all the same.
//
// User-interface thread only.

#include "Win/dialogs/ColourPage.h"

class CProofTabColorAdvancedPS : public ColourPage {
public:
    CProofTabColorAdvancedPS();

    bool on_set_active() override;
    void warn_if_no_profiles();
};
