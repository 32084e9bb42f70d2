/*
 * Describes five kinds of PPD option as rows of member pointers into IHvPPDInfo, so that one set
 * of lookups serves them all. The lookups build on each other: group_index turns a name into an
 * index, group_text reads the text at that index, and group_default hands the default index to
 * group_name.
 */
#include "printers/PPDGroups_private.h"

#include "foundation/StringConversion.h"

// The entries are matched by position. The count and default operations have the same pointer
// type, so swapping them would still compile and give wrong answers.
const PPDGroup input_slot_group{"*InputSlot",
                                &IHvPPDInfo::GetInputSlotCount,
                                &IHvPPDInfo::GetDefaultInputSlot,
                                &IHvPPDInfo::GetInputSlotName,
                                &IHvPPDInfo::FindInputSlot,
                                &IHvPPDInfo::GetInputSlotText};
const PPDGroup page_size_group{"*PageSize",
                               &IHvPPDInfo::GetPageSizeCount,
                               &IHvPPDInfo::GetDefaultPageSize,
                               &IHvPPDInfo::GetPageSizeName,
                               &IHvPPDInfo::FindPageSize,
                               &IHvPPDInfo::GetPageSizeText};
const PPDGroup media_type_group{"*MediaType",
                                &IHvPPDInfo::GetMediaTypeCount,
                                &IHvPPDInfo::GetDefaultMediaType,
                                &IHvPPDInfo::GetMediaTypeName,
                                &IHvPPDInfo::FindMediaType,
                                &IHvPPDInfo::GetMediaTypeText};
const PPDGroup output_bin_group{"*OutputBin",
                                &IHvPPDInfo::GetOutputBinCount,
                                &IHvPPDInfo::GetDefaultOutputBin,
                                &IHvPPDInfo::GetOutputBinName,
                                &IHvPPDInfo::FindOutputBin,
                                &IHvPPDInfo::GetOutputBinText};
// The null takes the place of a find operation and sends group_index to its name-by-name walk.
const PPDGroup staple_location_group{"*StapleLocation",
                                     &IHvPPDInfo::GetStapleLocationCount,
                                     &IHvPPDInfo::GetDefaultStapleLocation,
                                     &IHvPPDInfo::GetStapleLocationName,
                                     nullptr,
                                     &IHvPPDInfo::GetStapleLocationText};

std::wstring group_name(IHvPPDInfo& ppd, const PPDGroup& group, int32_t i) {
    const char* name = (ppd.*group.name)(i);
    // A wide string cannot be built from a null pointer, so null becomes an empty name.
    return name != nullptr ? widen(name) : std::wstring();
}

int32_t group_index(IHvPPDInfo& ppd, const PPDGroup& group, const std::wstring& name) {
    if (group.find != nullptr)
        return (ppd.*group.find)(narrow(name).c_str());
    const int32_t count = (ppd.*group.count)();
    // When a name occurs twice, the first index wins.
    for (int32_t i = 0; i < count; ++i)
        if (group_name(ppd, group, i) == name)
            return i;
    return -1;
}

std::wstring group_text(IHvPPDInfo& ppd, const PPDGroup& group, const std::wstring& name) {
    const int32_t i = group_index(ppd, group, name);
    // An unknown name has index -1 and never reaches the text operation.
    const wchar_t* text = i >= 0 ? (ppd.*group.text)(i) : nullptr;
    return text != nullptr ? text : std::wstring();
}

std::wstring group_default(IHvPPDInfo& ppd, const PPDGroup& group) {
    // The default index is passed on unchecked, so a group without a default relies on the name
    // operation answering null for that index.
    return group_name(ppd, group, (ppd.*group.default_index)());
}
