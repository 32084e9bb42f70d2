#pragma once
// The abstract base of the 16-bit LUTs: channel counts, colour spaces and the
// working buffers of the evaluations. A side's count is 1..16 once set, 0
// before and after a failed set.
//
// The evaluations write into the working buffers: one object serves one
// thread at a time.

#include <cstdint>
#include <vector>

class iccEioBuffer;

class iccTransform {
public:
    static constexpr int max_channels = 16;

    iccTransform(uint32_t input_space, uint32_t output_space);
    virtual ~iccTransform() = default;
    iccTransform& operator=(const iccTransform&) = delete;

    // Encodes the transform into a zero-filled buffer of encoded_size bytes.
    virtual bool write(iccEioBuffer* buffer) const = 0;
    virtual uint64_t encoded_size() const = 0;
    // The input curve of a channel at x in 0..1, as 0..1.
    virtual double input_curve_value(int channel, double x) const = 0;
    // One vector on the 0..65535 scale in double precision.
    virtual bool evaluate(const double* in, double* out) = 0;

    bool set_input_count(int n);
    bool set_output_count(int n);

    int input_channels() const { return input_channels_; }
    int output_channels() const { return output_channels_; }
    uint32_t input_space() const { return input_space_; }
    uint32_t output_space() const { return output_space_; }

protected:
    iccTransform(const iccTransform&) = default;

    int input_channels_ = 0;
    int output_channels_ = 0;
    std::vector<double> input_values_;
    std::vector<double> output_values_;
    std::vector<uint16_t> input_scratch_;
    std::vector<uint16_t> output_scratch_;
    uint32_t input_space_;
    uint32_t output_space_;
};
