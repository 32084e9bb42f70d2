#pragma once
// A colour value of any number of channels: a count and that many doubles,
// zeroed at construction; copies are deep.

#include <cstddef>
#include <vector>

class ColorCoord {
public:
    explicit ColorCoord(int count = 0) : values_(count > 0 ? std::size_t(count) : 0, 0.0) {}
    virtual ~ColorCoord() = default;

    int count() const { return int(values_.size()); }
    double& operator[](int index) { return values_.at(std::size_t(index)); }
    double operator[](int index) const { return values_.at(std::size_t(index)); }

private:
    std::vector<double> values_;
};
