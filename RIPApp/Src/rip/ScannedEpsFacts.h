#pragma once
// The control scales' EPS facts as the EPS scanner reads them from a file:
// at most 3 MiB of it, the whole file taken as its PostScript section unless
// a DOS EPS header says otherwise. The environment makes it the reader of the
// page marks and the option model's lists (EpsFacts.h). Keeps no state, so
// any thread may call it.

#include "rip/marks/EpsFacts.h"

class ScannedEpsFacts final : public IEpsFactsReader {
public:
    // A file that cannot be opened or read raises its osl_ exception.
    EpsFacts read_eps_facts(const std::wstring& path) override;
};
