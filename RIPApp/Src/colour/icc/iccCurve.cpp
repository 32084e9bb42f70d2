/*
 * Holds a tone curve as a sampled table in lirp_, whatever form it was given in, while count_ and
 * gamma_ remember that form. Reading decodes and checks the tag, then hands the values to
 * set_curve, which starts from the identity and samples a gamma or copies a table. Writing and
 * sizing use the sampled table alone, whereas inversion looks at count_ first to pick the exact
 * reciprocal or a fit. Failures inside are thrown and caught within the public methods, which fall
 * back to the identity.
 */
#include "iccCurve.h"

#include "PiecewiseHermite.h"
#include "iccEioBuffer.h"
#include "iccSignature.h"
#include "iccTrc_private.h"

#include <cmath>
#include <new>
#include <vector>

namespace {

using Error = iccCurve::iccCurveError;

constexpr uint32_t curv_type = icc_signature("curv");
constexpr int inverse_samples = 1024;

// The 1024-entry inverse of a table: a smooth fit through the swapped points,
// resampled evenly.
std::unique_ptr<iccTrc> inverse_of_table(const std::vector<uint16_t>& table) {
    // Needs at least two entries, since the positions are divided by n - 1; invert comes here only
    // with a count of 2 or more.
    const size_t n = table.size();
    std::vector<double> x(n), y(n);
    for (size_t k = 0; k < n; ++k) {
        x[k] = table[k];
        // Positions are spread over the full 16-bit range: with 3 entries they are 0, 32767.5 and
        // 65535.
        y[k] = double(k) / double(n - 1) * 65535.0;
    }
    PiecewiseHermite fit;
    if (!fit.set_points(x.data(), y.data(), int(n)))
        return nullptr;
    std::vector<uint16_t> inverse(inverse_samples);
    for (int j = 0; j < inverse_samples; ++j) {
        // Sample 0 asks the fit at 0 and sample 1023 at 65535. The result is rounded and clamped
        // because a fit may leave the range, and the negated test also sends a NaN to 0.
        const double v = std::floor(fit.evaluate(j * (1.0 / 1023.0) * 65535.0) + 0.5);
        inverse[size_t(j)] = uint16_t(!(v > 0) ? 0 : v > 65535 ? 65535 : v);
    }
    auto curve = std::make_unique<iccCurve>();
    if (!curve->set_curve(inverse.data(), inverse_samples))
        return nullptr;
    return curve;
}

} // namespace

iccCurve::iccCurve() {
    reset();
}

void iccCurve::reset() {
    count_ = 0;
    gamma_ = 0;
    smoothed_ = false;
    // The identity is a real two-entry table, so a curve with count 0 still has something to
    // write.
    const uint16_t identity[] = {0, 65535};
    lirp_.set_table(identity, 2);
}

void iccCurve::set_curve_or_throw(const uint16_t* values, int count) {
    if (count < 0 || (count > 0 && !values))
        throw Error::failed;
    if (count == 0)
        return; // reset has made the identity
    if (count == 1) {
        uint16_t table[icc_trc::power_samples];
        // The word is in 256ths: 512 gives an exponent of 2.0.
        icc_trc::sample_power(values[0] / 256.0, table);
        if (!lirp_.set_table(table, icc_trc::power_samples))
            throw Error::failed;
        count_ = 1;
        gamma_ = values[0];
        smoothed_ = true;
        return;
    }
    // Smoothing works in place, so it gets a copy and the caller's values stay untouched.
    std::vector<uint16_t> copy(values, values + count);
    smoothed_ = false;
    if (smoothing_ && !smooth_table(copy.data(), count))
        throw Error::failed;
    if (!lirp_.set_table(copy.data(), uint32_t(count)))
        throw Error::failed;
    count_ = count;
}

bool iccCurve::set_curve(const uint16_t* values, int count) {
    reset();
    try {
        set_curve_or_throw(values, count);
        return true;
    } catch (Error) {
    } catch (const std::bad_alloc&) {
    }
    // A failure can come after the smoothed mark or the table has changed, hence a second reset.
    // The smoothing setting survives it.
    reset();
    return false;
}

int iccCurve::get_curve(uint16_t* values) const {
    if (values && count_ == 1)
        values[0] = gamma_;
    else if (values && count_ >= 2)
        lirp_.get_table(values);
    return count_;
}

bool iccCurve::set_smoothing(bool on) {
    smoothing_ = on;
    // The smoothed mark keeps a repeated call from averaging the same table again; a gamma carries
    // it from the start.
    if (!on || smoothed_ || count_ < 2)
        return true;
    try {
        std::vector<uint16_t> table = lirp_.entries();
        if (table.size() != size_t(count_) || !smooth_table(table.data(), count_) ||
            !lirp_.set_table(table.data(), uint32_t(count_)))
            throw Error::failed;
        return true;
    } catch (Error) {
    } catch (const std::bad_alloc&) {
    }
    reset();
    return false;
}

bool iccCurve::read(iccEioBuffer* buffer) {
    try {
        if (!buffer)
            throw Error::failed;
        uint32_t type = 0, reserved, count;
        // A short read leaves type at 0, which then fails the type test.
        buffer->read_u32(type);
        if (type != curv_type || !buffer->read_u32s(&reserved, 1) || !buffer->read_u32s(&count, 1))
            throw Error::failed;
        // Bounded by what the tag holds before anything is allocated.
        if (count > buffer->remaining() / 2)
            throw Error::failed;
        // The bound above also keeps count within an int, as half of the largest 32-bit size is
        // 2147483647.
        std::vector<uint16_t> values(count);
        if (!buffer->read_u16s(values.data(), count))
            throw Error::failed;
        if (smoothing_ && !smooth_table(values.data(), int(count)))
            throw Error::failed;
        if (!set_curve(values.data(), int(count)))
            throw Error::failed;
        icc_trc::skip_padding(*buffer);
        return true;
    } catch (Error) {
    } catch (const std::bad_alloc&) {
    }
    reset();
    return false;
}

bool iccCurve::write(iccEioBuffer* buffer) const {
    if (!buffer)
        return false;
    const std::vector<uint16_t>& table = lirp_.entries();
    bool ok = buffer->write_u32s(&curv_type, 1);
    // The count written is that of the samples: an identity goes out with 2 entries, not 0.
    const uint32_t head[] = {0, uint32_t(table.size())};
    ok = ok && buffer->write_u32s(head, 2);
    ok = ok && buffer->write_u16s(table.data(), uint32_t(table.size()));
    return ok && icc_trc::write_padding(*buffer);
}

uint32_t iccCurve::size() const {
    // The 12 bytes are the type, the reserved word and the count; an identity adds 4 for its two
    // entries.
    return icc_trc::round_up4(12 + 2 * lirp_.get_table(nullptr));
}

std::unique_ptr<iccTrc> iccCurve::invert() const {
    try {
        // A zero exponent has no reciprocal and would divide by zero below, so it yields the
        // identity.
        if (count_ == 0 || (count_ == 1 && gamma_ == 0))
            return std::make_unique<iccCurve>();
        if (count_ == 1) {
            // In 256ths the reciprocal of g is 65536 / g: 512 (2.0) gives 128 (0.5). Only g = 1
            // gives 65536, one more than a word holds.
            const double reciprocal = std::floor(65536.0 / gamma_ + 0.5);
            auto curve = std::make_unique<iccCurve>();
            if (reciprocal <= 65535) {
                const uint16_t word = uint16_t(reciprocal);
                if (!curve->set_curve(&word, 1))
                    return nullptr;
                return curve;
            }
            // The reciprocal of the smallest gamma does not fit a u8Fixed8 word:
            // keep the same samples as a table instead.
            uint16_t table[icc_trc::power_samples];
            icc_trc::sample_power(reciprocal / 256.0, table);
            if (!curve->set_curve(table, icc_trc::power_samples))
                return nullptr;
            return curve;
        }
        return inverse_of_table(lirp_.entries());
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
