/*
 * Holds a table of factory functions indexed by page kind and makes pages from it on request.
 * Lookup, replacement and creation all go through makers(), and the public functions check the
 * kind before they index.
 */
#include "Win/dialogs/JobPageMakers.h"

#include "Win/dialogs/CProofTabColorAdvancedPS.h"
#include "Win/dialogs/CProofTabColorBasicPS.h"
#include "Win/dialogs/CProofTabPageArchive.h"
#include "Win/dialogs/CProofTabPageOutput.h"
#include "Win/dialogs/CProofTabPagePdf.h"
#include "Win/dialogs/CProofTabPagePreview.h"
#include "Win/dialogs/CProofTabPagePrinter.h"
#include "Win/dialogs/CProofTabPageSummary.h"
#include "Win/dialogs/CProofTabPageTracking.h"
#include "Win/dialogs/ProofPageKind.h"

#include <array>
#include <utility>

namespace {

// Built on first use, so a caller that runs during static initialisation still finds a filled
// table. Kinds index it directly, hence the extra element; slots without an assignment hold an
// empty function.
std::array<JobPageMaker, proof_page::last_kind + 1>& makers() {
    static std::array<JobPageMaker, proof_page::last_kind + 1> table = [] {
        std::array<JobPageMaker, proof_page::last_kind + 1> built;
        built[proof_page::advanced_colour] = [] {
            return std::make_unique<CProofTabColorAdvancedPS>();
        };
        built[proof_page::basic_colour] = [] { return std::make_unique<CProofTabColorBasicPS>(); };
        built[proof_page::output] = [] { return std::make_unique<CProofTabPageOutput>(); };
        built[proof_page::printer] = [] { return std::make_unique<CProofTabPagePrinter>(); };
        built[proof_page::preview] = [] { return std::make_unique<CProofTabPagePreview>(); };
        built[proof_page::pdf] = [] { return std::make_unique<CProofTabPagePdf>(); };
        built[proof_page::archive] = [] { return std::make_unique<CProofTabPageArchive>(); };
        built[proof_page::tracking] = [] { return std::make_unique<CProofTabPageTracking>(); };
        built[proof_page::summary] = [] { return std::make_unique<CProofTabPageSummary>(); };
        return built;
    }();
    return table;
}

bool is_kind(int kind) {
    return kind >= proof_page::first_kind && kind <= proof_page::last_kind;
}

} // namespace

// A kind out of range changes nothing and gives an empty maker, the same answer as for a kind that
// had none.
JobPageMaker set_job_page_maker(int kind, JobPageMaker maker) {
    if (!is_kind(kind))
        return {};
    return std::exchange(makers()[size_t(kind)], std::move(maker));
}

bool has_job_page_maker(int kind) {
    // The range test must come first, because a negative kind cast to size_t would index far
    // outside the table.
    return is_kind(kind) && static_cast<bool>(makers()[size_t(kind)]);
}

std::unique_ptr<WinRIPPropertyPage> make_job_page(int kind) {
    // The test is needed because calling an empty std::function throws.
    return has_job_page_maker(kind) ? makers()[size_t(kind)]() : nullptr;
}
