#pragma once
// CProofTabColorBasicPS: the basic form of the colour page, for the colour
// modes 1 and 2: the RGB colour space, the one CMYK link that converts all
// CMYK data, the grey adjustment and the proof mark (ColourPage.h). Choosing
// the uncorrected link on a printer type that asks to be warned shows the
// printer type's own notice.
//
// User-interface thread only.

#include "Win/dialogs/ColourPage.h"

class CProofTabColorBasicPS : public ColourPage {
public:
    CProofTabColorBasicPS();

protected:
    void after_choice(int id) override;
};
