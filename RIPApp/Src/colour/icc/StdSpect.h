#pragma once
// A spectrum sampled every 10 nm over at least 380..730 nm. Shorter data is
// widened to that range: positions before the data take its first sample,
// positions after it its last. A plain value (copies are deep); one thread at
// a time, except for the shared standard illuminants, which are read-only.

#include <string>
#include <vector>

class StdSpect {
public:
    // Refuses (throws the int 1) a step other than 10 nm, no data, and data
    // not starting on a multiple of 10 nm.
    StdSpect(unsigned start, unsigned step, const double* values, unsigned count,
             std::string name = {});
    virtual ~StdSpect() = default;
    StdSpect(const StdSpect&) = default;
    StdSpect& operator=(const StdSpect&) = default;

    virtual unsigned wavelength(unsigned index) const { return start_ + index * step_; }
    virtual unsigned step() const { return step_; }

    unsigned start() const { return start_; }
    unsigned end() const { return end_; }
    unsigned count() const { return count_; }
    const std::string& name() const { return name_; }
    double operator[](unsigned index) const { return values_.at(index); }
    // The sample at a wavelength of the table, which must lie in start..end.
    double at_wavelength(unsigned nm) const { return values_.at((nm - start_) / step_); }

private:
    void fill_values(unsigned start, const double* values, unsigned count);

    std::vector<double> values_;
    std::string name_;
    unsigned start_;
    unsigned end_;
    unsigned step_;
    unsigned count_;
};
