#pragma once
// Password verifiers of the user roles: the salted PBKDF2-HMAC-SHA-256 hash of
// a password in text form, so that no password is ever kept.
//
// Text form (55 characters, upper-case hexadecimal after the tag):
//   "P"  6 digits of the iteration count  32 digits of the 16-byte salt
//        16 digits of the first 8 bytes of the derived key
// Two such verifiers fit with their record in the 127 characters the stored
// roles value holds; the iteration count travels with each verifier, so it can
// be raised without making the stored ones unreadable.

#include <cstdint>
#include <string>

class RandomSource;

namespace password_verifier {

inline constexpr uint32_t default_iterations = 600000;
inline constexpr size_t text_length = 55;

// The iteration count the roles give new verifiers: default_iterations unless
// set otherwise (tests lower it to keep the suite fast; 0 restores the default).
uint32_t new_verifier_iterations();
void set_new_verifier_iterations(uint32_t iterations);

// A new verifier of password with a fresh salt from random.
std::wstring make(const std::wstring& password, RandomSource& random,
                  uint32_t iterations = default_iterations);

// Whether text has the verifier form (tag, length, hexadecimal digits, a
// non-zero iteration count).
bool is_verifier(const std::wstring& text);

// Whether password gives verifier, compared in constant time; false for text
// not in the verifier form.
bool matches(const std::wstring& verifier, const std::wstring& password);

} // namespace password_verifier
