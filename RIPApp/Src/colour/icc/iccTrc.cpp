/*
 * Makes tone curves without the caller knowing their kind: one function picks the class from the
 * type signature in a buffer, the other copies an existing curve by its exact class. Both return
 * null when memory runs out.
 */
#include "iccTrc.h"

#include "iccCurve.h"
#include "iccEioBuffer.h"
#include "iccParametricCurve.h"
#include "iccSignature.h"

#include <new>
#include <typeinfo>

std::unique_ptr<iccTrc> new_icc_trc(iccEioBuffer* buffer, bool smoothing) {
    if (!buffer)
        return nullptr;
    try {
        std::unique_ptr<iccTrc> curve;
        // The signature is only peeked at, because the curve's own read expects to start on it.
        switch (buffer->peek_u32()) {
        case icc_signature("curv"): {
            auto table_curve = std::make_unique<iccCurve>();
            table_curve->set_smoothing(smoothing);
            curve = std::move(table_curve);
            break;
        }
        case icc_signature("para"):
            curve = std::make_unique<iccParametricCurve>();
            break;
        default:
            return nullptr;
        }
        // The result is not passed on: a curve that fails to decode is still returned, in its
        // reset state.
        curve->read(buffer);
        return curve;
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}

std::unique_ptr<iccTrc> clone_icc_trc(const iccTrc* curve) {
    if (!curve)
        return nullptr;
    try {
        // The exact type is compared, so an object of a class derived from iccCurve gives null
        // instead of a copy cut down to its base.
        if (typeid(*curve) == typeid(iccCurve))
            return std::make_unique<iccCurve>(static_cast<const iccCurve&>(*curve));
        if (typeid(*curve) == typeid(iccParametricCurve))
            return std::make_unique<iccParametricCurve>(
                static_cast<const iccParametricCurve&>(*curve));
    } catch (const std::bad_alloc&) {
    }
    return nullptr;
}
