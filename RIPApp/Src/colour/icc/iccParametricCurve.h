#pragma once
// The 'para' tone curve: one of the ICC function types 0..4 with its
// s15Fixed16 parameters (g, a, b, c, d, e, f in file order), sampled once into
// a 256-entry table when the parameters are set. X and Y run over 0..1:
//   0: Y = X^g
//   1: Y = (aX + b)^g for X >= -b/a, else 0
//   2: Y = (aX + b)^g + c for X >= -b/a, else c
//   3: Y = (aX + b)^g for X >= d, else cX
//   4: Y = (aX + b)^g + e for X >= d, else cX + f
// The reset state is type 0 with g = 1.0 and the identity table.

#include "iccTrc.h"

#include <cstdint>
#include <memory>
#include <vector>

class iccParametricCurve : public iccTrc {
public:
    enum class iccParametricCurveError { table_failed = 0, bad_parameters = 1 };

    iccParametricCurve();
    iccParametricCurve(const iccParametricCurve&) = default;

    bool read(iccEioBuffer* buffer) override;
    bool write(iccEioBuffer* buffer) const override;
    uint32_t size() const override;
    // Types 0..2 invert to parametric curves (null where g or a is 0), types 3
    // and 4 to a 1024-entry 'curv' table.
    std::unique_ptr<iccTrc> invert() const override;

    // False, and the reset state, for a type above 4, a count that does not
    // match the type, or a = 0 in types 1 and 2.
    bool set_parameters(uint16_t function_type, const int32_t* parameters, int count);
    void reset();
    // 1, 3, 4, 5, 7 for types 0..4; 0 for any other.
    static int parameter_count(int function_type);

    uint16_t function_type() const { return function_type_; }
    const std::vector<int32_t>& parameters() const { return parameters_; }

private:
    void sample();

    uint16_t function_type_ = 0;
    std::vector<int32_t> parameters_;
};
