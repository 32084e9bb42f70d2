/*
 * Holds a parametric tone curve as fixed-point parameters together with the table sampled from
 * them. read parses the tag and passes its values to set_parameters, which checks them and has
 * sample rebuild the table, so the two stay in step. A failed read or set_parameters ends in
 * reset, not in the previous curve. invert works from the parameters where a formula exists and
 * from the sampled table otherwise.
 */
#include "iccParametricCurve.h"

#include "iccCurve.h"
#include "iccEioBuffer.h"
#include "iccFixed_private.h"
#include "iccSignature.h"
#include "iccTrc_private.h"

#include <cmath>
#include <new>

namespace {

using Error = iccParametricCurve::iccParametricCurveError;

constexpr uint32_t para_type = icc_signature("para");
constexpr int32_t fixed_one = 65536;
constexpr int max_parameters = 7;

double to_double(int32_t fixed) {
    return fixed / 65536.0;
}
int32_t to_fixed(double value) {
    return icc_fixed::truncate_half_up(value * 65536.0);
}

} // namespace

iccParametricCurve::iccParametricCurve() {
    reset();
}

void iccParametricCurve::reset() {
    function_type_ = 0;
    parameters_.assign(1, fixed_one);
    const uint16_t identity[] = {0, 65535};
    lirp_.set_table(identity, 2);
}

int iccParametricCurve::parameter_count(int function_type) {
    static constexpr int counts[] = {1, 3, 4, 5, 7};
    return function_type >= 0 && function_type <= 4 ? counts[function_type] : 0;
}

void iccParametricCurve::sample() {
    // Parameters the type does not have stay 0, so all seven can be unpacked whatever the type.
    double p[max_parameters] = {};
    for (size_t k = 0; k < parameters_.size(); ++k)
        p[k] = to_double(parameters_[k]);
    const double g = p[0], a = p[1], b = p[2], c = p[3], d = p[4], e = p[5], f = p[6];

    uint16_t table[icc_trc::power_samples];
    if (function_type_ == 0) {
        icc_trc::sample_power(g, table);
    } else {
        // These two types divide by a to find where the curve starts. Types 3 and 4 compare x with
        // d instead and accept a = 0.
        if ((function_type_ == 1 || function_type_ == 2) && parameters_[1] == 0)
            throw Error::bad_parameters;
        for (int i = 0; i < icc_trc::power_samples; ++i) {
            const double x = i / 255.0;
            double y;
            switch (function_type_) {
            case 1:
                // With a positive a the test keeps the base of pow from going negative. For a = 2
                // and b = -0.5 the curve starts at x = 0.25: entry 63 (0.247) is 0 and entry 64
                // (0.251) is the first on the power part.
                y = x >= -b / a ? std::pow(a * x + b, g) : 0;
                break;
            case 2:
                y = x >= -b / a ? std::pow(a * x + b, g) + c : c;
                break;
            case 3:
                y = x < d ? c * x : std::pow(a * x + b, g);
                break;
            default:
                y = x >= d ? std::pow(a * x + b, g) + e : c * x + f;
                break;
            }
            table[i] = icc_trc::to_entry(y);
        }
    }
    if (!lirp_.set_table(table, icc_trc::power_samples))
        throw Error::table_failed;
}

// The old parameters are cleared before the new ones are copied, so the pointer must not lead into
// this curve's own parameters().
bool iccParametricCurve::set_parameters(uint16_t function_type, const int32_t* parameters,
                                        int count) {
    try {
        function_type_ = function_type;
        parameters_.clear();
        if (function_type > 4 || count != parameter_count(function_type) || !parameters)
            throw Error::bad_parameters;
        parameters_.assign(parameters, parameters + count);
        sample();
        return true;
    } catch (Error) {
    } catch (const std::bad_alloc&) {
    }
    reset();
    return false;
}

bool iccParametricCurve::read(iccEioBuffer* buffer) {
    if (buffer) {
        uint32_t type = 0, reserved;
        uint16_t function = 0, reserved16;
        buffer->read_u32(type);
        if (type == para_type && buffer->read_u32s(&reserved, 1) &&
            buffer->read_u16s(&function, 1) && buffer->read_u16s(&reserved16, 1)) {
            // An unknown function type gives a count of 0, and set_parameters then refuses it. The
            // largest count, 7, just fills the arrays.
            const int count = parameter_count(function);
            uint32_t words[max_parameters];
            if (buffer->read_u32s(words, uint32_t(count))) {
                int32_t parameters[max_parameters];
                // The cast brings back the sign: 0xFFFF0000 becomes -65536, which is -1.0.
                for (int k = 0; k < count; ++k)
                    parameters[k] = int32_t(words[k]);
                if (set_parameters(function, parameters, count)) {
                    icc_trc::skip_padding(*buffer);
                    return true;
                }
            }
        }
    }
    reset();
    return false;
}

bool iccParametricCurve::write(iccEioBuffer* buffer) const {
    if (!buffer)
        return false;
    const uint32_t head[] = {para_type, 0};
    const uint16_t function[] = {function_type_, 0};
    bool ok = buffer->write_u32s(head, 2) && buffer->write_u16s(function, 2);
    for (int32_t parameter : parameters_) {
        const uint32_t word = uint32_t(parameter);
        // After a failed write the remaining parameters are skipped.
        ok = ok && buffer->write_u32s(&word, 1);
    }
    return ok && icc_trc::write_padding(*buffer);
}

uint32_t iccParametricCurve::size() const {
    // The 12 bytes are the type, a reserved word, the function type and its reserved half; a type
    // 3 curve with 5 parameters takes 32.
    return 12 + 4 * uint32_t(parameters_.size());
}

std::unique_ptr<iccTrc> iccParametricCurve::invert() const {
    try {
        const auto& p = parameters_;
        const int32_t g = p.empty() ? 0 : p[0];
        switch (function_type_) {
        case 0: {
            if (g == 0)
                return nullptr;
            // A gamma of 2.0 (131072) inverts to 0.5 (32768).
            const int32_t inverse[] = {to_fixed(1.0 / to_double(g))};
            auto curve = std::make_unique<iccParametricCurve>();
            return curve->set_parameters(0, inverse, 1) ? std::move(curve) : nullptr;
        }
        case 1:
        case 2: {
            if (g == 0 || p.size() < 3 || p[1] == 0)
                return nullptr;
            const double gd = to_double(g), a = to_double(p[1]), b = to_double(p[2]);
            // Type 1 has no c; 0 is also its value below the start of the curve.
            const int32_t c_fixed = p.size() == 4 ? p[3] : 0;
            const double c = to_double(c_fixed);
            const double a_inv = std::pow(a, -gd);
            // Solving Y = (aX + b)^g + c for X gives (a^-g · Y - c · a^-g)^(1/g) - b/a, which is a
            // type 4 curve that switches at d = c and stays at -b/a below it. For g = 2, a = b =
            // 0.5 and c = 0 it is (4Y)^0.5 - 1, which takes Y = 0.25 back to 0 and Y = 1 back to
            // 1.
            const int32_t inverse[] = {
                to_fixed(1.0 / gd), to_fixed(a_inv), to_fixed(-c * a_inv), 0, c_fixed,
                to_fixed(-b / a),   to_fixed(-b / a)};
            auto curve = std::make_unique<iccParametricCurve>();
            return curve->set_parameters(4, inverse, 7) ? std::move(curve) : nullptr;
        }
        case 3:
        case 4: {
            // The two-piece types are inverted from their samples, so the result is no finer than
            // the table and ignores the exact parameters.
            const std::vector<uint16_t>& table = lirp_.entries();
            iccCurve as_table;
            if (!as_table.set_curve(table.data(), int(table.size())))
                return nullptr;
            return as_table.invert();
        }
        default:
            return nullptr;
        }
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
