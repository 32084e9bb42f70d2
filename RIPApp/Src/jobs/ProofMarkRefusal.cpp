#include "jobs/ProofMarkRefusal.h"

#include "core/PressModel.h"
#include "foundation/TextCatalogue.h"
#include "jobs/Job.h"

#include <algorithm>

namespace {

// The catalogue's reasons: not a proofing media (\@01 the media), not an
// approved colour path.
constexpr uint32_t not_proofing_media = 1417;
constexpr uint32_t colour_path_not_approved = 1418;

} // namespace

std::wstring proof_mark_refusal(const JobSettings& settings) {
    if (!settings.proof_mark)
        return {};
    const auto& media = press_model().proof_mark_media;
    if (std::find(media.begin(), media.end(), settings.media_type) == media.end()) {
        // The media's name as its press calls it, else as stored.
        const std::wstring text = settings.get_media_text();
        return format_text1(not_proofing_media, text.empty() ? settings.media_type : text);
    }
    // As a CMYK job would print with these settings.
    Job probe(settings, 0, Job::source_other, L"");
    probe.rip_kind = 4;
    if (!probe.proof_mark_applies())
        return get_text(colour_path_not_approved);
    return {};
}
