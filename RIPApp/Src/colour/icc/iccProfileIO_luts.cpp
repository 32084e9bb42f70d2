// The typed LUT operations of iccProfileIO. A LUT tag's input and output
// spaces follow from the header and the tag's signature.
#include "iccProfileIO.h"

#include "iccHeader.h"
#include "iccLUT16.h"
#include "iccLUT16Factory.h"
#include "iccProfileIO_private.h"
#include "iccSignature.h"
#include "vcIccLutAtoBType.h"
#include "vcIccLutBtoAType.h"

#include <new>

using icc_profile_io::decode_tag;
using icc_profile_io::encode_tag;

namespace {

constexpr uint32_t gamut = icc_signature("gamt");
constexpr uint32_t gray = icc_signature("GRAY");
constexpr uint32_t lab = icc_signature("Lab ");

// For these three tags read_lut16 swaps the header's spaces: in a CMYK profile with a Lab PCS,
// B2A0 gives Lab in and CMYK out.
bool is_pcs_to_data(uint32_t signature) {
    return signature == icc_signature("B2A0") || signature == icc_signature("B2A1") ||
           signature == icc_signature("B2A2");
}

// Reads the tag into the LUT, deleting the LUT when that fails.
template <typename Lut>
bool read_into(iccProfileIO& io, uint32_t signature, std::unique_ptr<Lut>& lut, bool smoothing) {
    // A null LUT ends the test here, before the tag is fetched.
    const bool read = lut && decode_tag(io, signature, [&](iccEioBuffer& buffer, uint32_t) {
                          return lut->read(&buffer, smoothing);
                      });
    // This also drops a LUT the caller passed in, so after a false result the pointer is null and
    // no half-read LUT remains.
    if (!read)
        lut.reset();
    return read;
}

} // namespace

// The header is read only while one of the two spaces is still unset. The readers call this before
// they use either space; the local header object is dropped on return.
void iccProfileIO::know_spaces() {
    if (data_color_space_ != icc_no_signature && pcs_ != icc_no_signature)
        return;
    std::unique_ptr<iccHeader> header;
    read_header(header);
}

bool iccProfileIO::read_lut16(uint32_t signature, std::unique_ptr<iccLUT16>& lut, bool smoothing) {
    know_spaces();
    uint32_t in = data_color_space_, out = pcs_;
    if (is_pcs_to_data(signature))
        in = pcs_, out = data_color_space_;
    else if (signature == gamut)
        out = gray;
    // A LUT handed in keeps the spaces it was made with; in and out count only for a new one.
    if (!lut)
        lut = new_icc_lut16(in, out);
    return read_into(*this, signature, lut, smoothing);
}

// The block is as long as the LUT says it needs, and the tag is put only when write succeeds. A
// size above 32 bits fails before anything is allocated.
bool iccProfileIO::write_lut16(uint32_t signature, const iccLUT16& lut) {
    return encode_tag(*this, signature, lut.encoded_size(),
                      [&](iccEioBuffer& buffer) { return lut.write(&buffer); });
}

bool iccProfileIO::read_lut_atob(uint32_t signature, std::unique_ptr<vcIccLutType>& lut,
                                 bool smoothing) {
    know_spaces();
    // Only the making of the LUT is guarded here; when memory runs out the pointer is still null
    // and the tag is not touched.
    try {
        if (!lut)
            lut = std::make_unique<vcIccLutAtoBType>(data_color_space_, pcs_);
    } catch (const std::bad_alloc&) {
        return false;
    }
    return read_into(*this, signature, lut, smoothing);
}

bool iccProfileIO::read_lut_btoa(uint32_t signature, std::unique_ptr<vcIccLutType>& lut,
                                 bool smoothing) {
    know_spaces();
    try {
        if (!lut) {
            if (signature == icc_signature("A2B0"))
                lut = std::make_unique<vcIccLutBtoAType>(data_color_space_, pcs_);
            else if (signature == gamut)
                lut = std::make_unique<vcIccLutBtoAType>(lab, gray);
            else
                lut = std::make_unique<vcIccLutBtoAType>(pcs_, data_color_space_);
        }
    } catch (const std::bad_alloc&) {
        return false;
    }
    return read_into(*this, signature, lut, smoothing);
}
