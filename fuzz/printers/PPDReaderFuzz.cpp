// The PPD reader over arbitrary bytes: every file reads, without a crash, an
// overflow or a read past its end, into data whose defaults point into their
// lists and whose constraints are sorted; every slot of the information object
// and every option code reader answers for each index, and just outside.
#include "core/PPDOptionCode.h"
#include "core/StdPPDInfo.h"
#include "foundation/HvObject.h"
#include "foundation/osl_exception.h"
#include "printers/PPDReader.h"

#include <algorithm>
#include <cstdint>
#include <string_view>

namespace {

// The input is parsed into PPDData, whose defaults and constraint order are checked first; the
// data is then moved into a StdPPDInfo object and ask_every_slot questions that. The checks on the
// parsed data have to come before the move, which gives its contents away. A broken promise traps
// at once instead of throwing, so no handler can swallow it.
void require(bool holds) {
    if (!holds)
        __builtin_trap();
}

void require_default(int32_t index, size_t count) {
    // An empty list takes only -1 and a filled one never does: with 3 entries the index must be 0,
    // 1 or 2. The sign is tested before the cast, which would turn -1 into a huge value.
    require(count == 0 ? index == -1 : index >= 0 && static_cast<size_t>(index) < count);
}

// The answers' bytes are read, so a dangling text would show under the sanitizers.
size_t touch(const char* text) {
    // Building the view walks the text up to its terminator, which is what reads the bytes; a null
    // answer counts as 0.
    return text != nullptr ? std::string_view(text).size() : 0;
}
size_t touch(const wchar_t* text) {
    return text != nullptr ? std::wstring_view(text).size() : 0;
}

bool has_zero(const std::string& text) {
    return text.find('\0') != std::string::npos;
}

// Each index loop runs from -1 up to and including the count, so a list of 3 is asked for -1, 0,
// 1, 2 and 3, and an empty one for -1 and 0.
void ask_every_slot(StdPPDInfo& ppd) {
    size_t seen = touch(ppd.GetDeviceName()) + touch(ppd.GetProduct());
    double a = 0, b = 0, c = 0, d = 0;
    for (int32_t i = -1; i <= ppd.GetInstallableOptionCount(); ++i) {
        seen += touch(ppd.GetInstallableOptionKeyword(i)) + touch(ppd.GetInstallableOptionText(i));
        // The option index may itself be outside the list here, so the choice count has to answer
        // for it too, and the choice getters meet pairs in which both indexes are wrong.
        for (int32_t j = -1; j <= ppd.GetInstallableChoiceCount(i); ++j)
            seen += touch(ppd.GetInstallableChoiceName(i, j)) +
                    touch(ppd.GetInstallableChoiceText(i, j)) +
                    touch(ppd.GetInstallableChoiceCode(i, j));
    }
    for (int32_t i = -1; i <= ppd.GetResolutionCount(); ++i) {
        ppd.GetResolution(i, &a, &b);
        seen += touch(ppd.GetResolutionText(i)) + touch(ppd.GetResolutionCode(i));
    }
    for (int32_t i = -1; i <= ppd.GetColorModelCount(); ++i)
        seen += touch(ppd.GetColorModelText(i)) + touch(ppd.GetColorModelCode(i));
    for (int32_t i = -1; i <= ppd.GetInputSlotCount(); ++i) {
        seen += touch(ppd.GetInputSlotName(i)) + touch(ppd.GetInputSlotText(i));
        get_media_position(ppd, i);
        get_input_slot_media_position(ppd, ppd.GetInputSlotName(i));
    }
    for (int32_t i = -1; i <= ppd.GetPageSizeCount(); ++i) {
        seen += touch(ppd.GetPageSizeName(i)) + touch(ppd.GetPageSizeText(i)) +
                touch(ppd.GetPageRegionCode(i)) + touch(ppd.GetPageSizeInfo(i, "Family"));
        ppd.GetImageableArea(i, &a, &b, &c, &d);
        ppd.GetPaperDimension(i, &a, &b);
        get_leading_edge(ppd, i);
    }
    for (int32_t i = -1; i <= ppd.GetMediaTypeCount(); ++i) {
        // There is no null case as in touch: the names returned for -1 and for the count must also
        // be usable as strings.
        const std::string name = ppd.GetMediaTypeName(i);
        require(get_media_class(ppd, name).size() <= 32);
        get_media_weight(ppd, name);
    }
    for (int32_t i = -1; i <= ppd.GetOutputBinCount(); ++i)
        seen += touch(ppd.GetOutputBinName(i)) + touch(ppd.GetOutputBinText(i)) +
                touch(ppd.GetOutputBinCode(i));
    for (int32_t i = -1; i <= ppd.GetStapleLocationCount(); ++i)
        seen += touch(ppd.GetStapleLocationName(i)) + touch(ppd.GetStapleLocationText(i));
    for (const PPDConstraint& constraint : ppd.get_data().constraints) {
        // The contract passes C strings: a zero byte in a file's word cannot be asked for.
        if (has_zero(constraint.keyword1) || has_zero(constraint.option1) ||
            has_zero(constraint.keyword2) || has_zero(constraint.option2))
            continue;
        // Asking with a constraint's own four words must find it.
        require(ppd.IsConstrained(constraint.keyword1.c_str(), constraint.option1.c_str(),
                                  constraint.keyword2.c_str(), constraint.option2.c_str()));
        char** options = ppd.GetConstrainedOptions(
            constraint.keyword1.c_str(), constraint.option1.c_str(), constraint.keyword2.c_str());
        // The list cannot be empty, because option2 of this very constraint belongs in it.
        require(options != nullptr && options[0] != nullptr);
        // The array ends with a null pointer and is needed for the walk, so its strings are freed
        // first and the array last.
        for (char** at = options; *at != nullptr; ++at)
            ppd.Free(*at);
        ppd.Free(options);
    }
    // Using the sum here gives the lengths gathered above a purpose, so the reads behind them are
    // not dead code.
    require(seen < SIZE_MAX);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    PPDData parsed;
    try {
        // The view lies directly on the input with no terminator after it, so the parser has to
        // stop by the size.
        parsed = parse_ppd(std::string_view(reinterpret_cast<const char*>(data), size));
    } catch (const osl_runtime_error&) {
        return 0; // more entries of a kind than a PPD may list
    }
    // Unlike the other lists, this one must have an entry even for an empty input, and its default
    // may not be -1.
    require(!parsed.resolutions.empty());
    require(parsed.default_resolution >= 0 &&
            static_cast<size_t>(parsed.default_resolution) < parsed.resolutions.size());
    require_default(parsed.default_input_slot, parsed.input_slots.size());
    require_default(parsed.default_page_size, parsed.page_sizes.size());
    require_default(parsed.default_media_type, parsed.media_types.size());
    require_default(parsed.default_output_bin, parsed.output_bins.size());
    require(std::is_sorted(parsed.constraints.begin(), parsed.constraints.end()));
    for (const PPDInstallableOption& option : parsed.installable_options)
        require(option.default_choice >= -1 &&
                option.default_choice < static_cast<int32_t>(option.choices.size()));

    auto* ppd = new HvObject<StdPPDInfo>(std::move(parsed));
    ask_every_slot(*ppd);
    // The object is given up through Release, not delete, and ppd must not be used after it.
    ppd->Release();
    return 0;
}
