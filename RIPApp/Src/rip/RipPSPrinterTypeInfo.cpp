/*
 * Presents a printer type's PPD to the interpreter, turning points into inches and missing data
 * into zeros, empty strings or false. The PPD is taken once in the constructor and may be absent,
 * so the methods that read it test it first. Page geometry combines the PPD's numbers with a
 * leading edge that comes from the type. The media classes are not listed in the PPD directly:
 * they are worked out from its media types on first use and then kept in media_classes_.
 */
#include "rip/RipPSPrinterTypeInfo.h"

#include "core/PPDData.h"
#include "core/PPDOptionCode.h"
#include "core/PressModel.h"
#include "foundation/HvObject.h"
#include "foundation/StringConversion.h"
#include "rip/marks/PrintableArea.h"

#include <algorithm>

namespace {

constexpr double points_per_inch = 72.0;

template <class T>
void put(T* output, T value) {
    // The caller may pass null for a value it does not want.
    if (output != nullptr)
        *output = value;
}

const char* text_or_empty(const char* text) {
    return text != nullptr ? text : "";
}

// /LeadingEdge 2 and 3 feed the sheet reversed.
bool is_reversed(int32_t edge) {
    return edge == 2 || edge == 3;
}

} // namespace

RipPSPrinterTypeInfo::RipPSPrinterTypeInfo(IPrinterTypeAccess& type)
    : type_(type), ppd_(type.get_ppd_info()) {}

RipPSPrinterTypeInfo::~RipPSPrinterTypeInfo() = default;

void* RipPSPrinterTypeInfo::find_interface(const char* const& name) {
    if (is_unknown_interface(name) || names_interface(name, IHvPSPrinterTypeInfo::interface_name))
        return static_cast<IHvPSPrinterTypeInfo*>(this);
    return nullptr;
}

const char* RipPSPrinterTypeInfo::GetDeviceName() {
    return ppd_ ? text_or_empty(ppd_->GetDeviceName()) : "";
}

const char* RipPSPrinterTypeInfo::GetProduct() {
    return ppd_ ? text_or_empty(ppd_->GetProduct()) : "";
}

const char* RipPSPrinterTypeInfo::GetProductTag() {
    // The tag comes from the press model, so it is there even without a PPD.
    return press_model().product_tag;
}

int32_t RipPSPrinterTypeInfo::GetResolutionCount() {
    return ppd_ ? ppd_->GetResolutionCount() : 0;
}

void RipPSPrinterTypeInfo::GetResolution(int32_t index, double* x, double* y) {
    // Without a PPD, x and y keep whatever the caller had in them.
    if (ppd_)
        ppd_->GetResolution(index, x, y);
}

int32_t RipPSPrinterTypeInfo::GetPageSizeCount() {
    return ppd_ ? ppd_->GetPageSizeCount() : 0;
}

int32_t RipPSPrinterTypeInfo::GetPageSizeCount2() {
    return GetPageSizeCount();
}

int32_t RipPSPrinterTypeInfo::GetPageSizeCount3() {
    return GetPageSizeCount();
}

int32_t RipPSPrinterTypeInfo::Identity1(int32_t value) {
    return value;
}

int32_t RipPSPrinterTypeInfo::Identity2(int32_t value) {
    return value;
}

void RipPSPrinterTypeInfo::GetPageSizeInfo(int32_t index, double* width, double* height,
                                           double* imageable_width, double* imageable_height,
                                           double* left_margin, double* top_margin,
                                           bool* long_edge_feed, bool* reversed_feed, void*) {
    // No output is written here, unlike GetCustomPageSizeInfo, which fills its outputs even
    // without a PPD.
    if (!ppd_)
        return;
    double w = 0, h = 0;
    ppd_->GetPaperDimension(index, &w, &h);
    double llx = 0, lly = 0, urx = 0, ury = 0;
    ppd_->GetImageableArea(index, &llx, &lly, &urx, &ury);
    // The PPD gives points. A page of 612 by 792 with the imageable area 18, 18, 594, 774 becomes
    // 8.5 by 11 inches, with 8 by 10.5 imageable and left and top margins of 0.25.
    put(width, w / points_per_inch);
    put(height, h / points_per_inch);
    put(imageable_width, (urx - llx) / points_per_inch);
    put(imageable_height, (ury - lly) / points_per_inch);
    put(left_margin, llx / points_per_inch);
    // PostScript measures up from the bottom edge, so the top margin is the page height less the
    // upper edge of the area.
    put(top_margin, (h - ury) / points_per_inch);
    const char* name = ppd_->GetPageSizeName(index);
    // The leading edge is looked up by page size name; a size without a name counts as edge 0,
    // which is not reversed.
    const int32_t edge = name != nullptr ? type_.get_leading_edge(widen(name)) : 0;
    put(long_edge_feed, is_long_edge_feed(edge));
    put(reversed_feed, is_reversed(edge));
}

void RipPSPrinterTypeInfo::GetCustomPageSizeInfo(double width, double height, int32_t leading_edge,
                                                 double* imageable_width, double* imageable_height,
                                                 double* left_margin, double* top_margin,
                                                 bool* long_edge_feed, bool* reversed_feed) {
    double left = 0, bottom = 0, right = 0, top = 0;
    if (ppd_)
        ppd_->GetHWMargins(&left, &bottom, &right, &top);
    // Only the margins are in points; the width and height passed in are already inches. A 12 by
    // 18 sheet with 18-point margins all round gives 11.5 by 17.5 imageable. Without a PPD the
    // margins stay 0 and the whole sheet counts as imageable.
    left /= points_per_inch;
    bottom /= points_per_inch;
    right /= points_per_inch;
    top /= points_per_inch;
    put(imageable_width, width - left - right);
    put(imageable_height, height - bottom - top);
    put(left_margin, left);
    put(top_margin, top);
    put(long_edge_feed, is_long_edge_feed(leading_edge));
    put(reversed_feed, is_reversed(leading_edge));
}

void RipPSPrinterTypeInfo::build_media_classes() {
    // A list with entries is never rebuilt, so class indexes and the pointers GetMediaClass
    // returns stay valid as long as this object.
    if (!media_classes_.empty() || !ppd_)
        return;
    const int32_t count = ppd_->GetMediaTypeCount();
    for (int32_t i = 0; i < count; ++i) {
        const char* media_type = ppd_->GetMediaTypeName(i);
        // A media type without a name adds the empty class, so an empty string can also be a real
        // entry.
        std::string media_class =
            media_type != nullptr ? get_media_class(*ppd_.get(), media_type) : std::string();
        // Several media types can share a class. The first occurrence sets the position: classes
        // A, B, A give the list A, B.
        if (std::find(media_classes_.begin(), media_classes_.end(), media_class) ==
            media_classes_.end())
            media_classes_.push_back(std::move(media_class));
    }
}

int32_t RipPSPrinterTypeInfo::GetMediaClassCount() {
    build_media_classes();
    return static_cast<int32_t>(media_classes_.size());
}

const char* RipPSPrinterTypeInfo::GetMediaClass(int32_t index) {
    build_media_classes();
    if (index < 0 || static_cast<size_t>(index) >= media_classes_.size())
        return "";
    return media_classes_[static_cast<size_t>(index)].c_str();
}

bool RipPSPrinterTypeInfo::HasCMYK() {
    // FindColorModel reports a model the PPD lacks as -1; index 0 is a valid match.
    return ppd_ && ppd_->FindColorModel(ppd_color_cmyk) != -1;
}

bool RipPSPrinterTypeInfo::HasGray() {
    return ppd_ && ppd_->FindColorModel(ppd_color_gray) != -1;
}

bool RipPSPrinterTypeInfo::Reserved1() {
    return false;
}

int32_t RipPSPrinterTypeInfo::GetInputSlotCount() {
    return ppd_ ? ppd_->GetInputSlotCount() : 0;
}

int32_t RipPSPrinterTypeInfo::GetOutputBinCount() {
    return ppd_ ? ppd_->GetOutputBinCount() : 0;
}

bool RipPSPrinterTypeInfo::Negate(bool value) {
    return !value;
}
