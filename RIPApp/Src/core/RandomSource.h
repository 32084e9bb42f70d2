#pragma once
// Where the roles take their random bytes: the salts of password verifiers and
// the filler of the stored roles value. The process's source is OpenSSL's
// generator; tests put in a fixed one for repeatable results.

#include <cstdint>
#include <span>

class RandomSource {
public:
    virtual ~RandomSource() = default;
    // Fills bytes; throws osl_runtime_error when no random bytes can be had.
    virtual void fill(std::span<uint8_t> bytes) = 0;
};

// The source in use: OpenSSL's RAND_bytes unless one was set.
RandomSource& random_source();
// Sets the source in use; null puts OpenSSL's back. The caller keeps the
// source alive while it is set. Set before other threads use the roles.
void set_random_source(RandomSource* source);
