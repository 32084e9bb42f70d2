#pragma once
// A random source that gives the same bytes on every run: a counter from a
// seed. For tests of salts and stored values that must come out the same.

#include "core/RandomSource.h"

#include <cstdint>

namespace test_support {

class FixedRandom : public RandomSource {
public:
    explicit FixedRandom(uint8_t seed = 1) : next_(seed) {}
    void fill(std::span<uint8_t> bytes) override {
        for (auto& b : bytes)
            b = next_++;
    }

private:
    uint8_t next_;
};

// Puts a FixedRandom in as the process's source for the holder's lifetime.
class ScopedFixedRandom {
public:
    explicit ScopedFixedRandom(uint8_t seed = 1) : random_(seed) { set_random_source(&random_); }
    ~ScopedFixedRandom() { set_random_source(nullptr); }
    ScopedFixedRandom(const ScopedFixedRandom&) = delete;
    ScopedFixedRandom& operator=(const ScopedFixedRandom&) = delete;

private:
    FixedRandom random_;
};

} // namespace test_support
