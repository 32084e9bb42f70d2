/*
 * Hands out the process's random source: the one set by pointer, or the built-in OpenSSL one while
 * that pointer is null.
 */
#include "core/RandomSource.h"

#include "foundation/osl_exception.h"

#include <atomic>
#include <climits>
#include <openssl/rand.h>

namespace {

class OpenSslRandom : public RandomSource {
public:
    void fill(std::span<uint8_t> bytes) override {
        while (!bytes.empty()) {
            // RAND_bytes takes its count as an int, so a longer span is filled in pieces of at
            // most INT_MAX bytes.
            const size_t chunk = bytes.size() < INT_MAX ? bytes.size() : INT_MAX;
            if (RAND_bytes(bytes.data(), static_cast<int>(chunk)) != 1)
                throw osl_runtime_error(L"The system's random number generator failed.");
            bytes = bytes.subspan(chunk);
        }
    }
};

OpenSslRandom openssl_random;
std::atomic<RandomSource*> current{nullptr};

} // namespace

RandomSource& random_source() {
    RandomSource* source = current.load();
    return source != nullptr ? *source : openssl_random;
}

void set_random_source(RandomSource* source) {
    current.store(source);
}
