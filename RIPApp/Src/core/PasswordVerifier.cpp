/*
 * Turns a password into a self-contained text and later checks a password against such a text.
 * make draws a salt, derives a key and writes count, salt and key as hexadecimal; matches takes
 * the text apart with parse and repeats derive with the salt and count found there, so writer and
 * parser must agree on the field layout. is_verifier stops after parse and hashes nothing. The
 * count for new verifiers is the one piece of shared state, and make does not read it: its caller
 * passes a count.
 */
#include "core/PasswordVerifier.h"

#include "core/HexText_private.h"
#include "core/RandomSource.h"
#include "foundation/osl_exception.h"
#include "platform/Unicode.h"

#include <array>
#include <atomic>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <optional>

namespace password_verifier {
namespace {

constexpr wchar_t tag = L'P';
constexpr size_t iteration_digits = 6;
constexpr size_t salt_size = 16;
constexpr size_t key_size = 8;
// The largest count that six hexadecimal digits hold, 16777215; it also fits the int that OpenSSL
// takes.
constexpr uint32_t max_iterations = 0xFFFFFF;
static_assert(1 + iteration_digits + 2 * (salt_size + key_size) == text_length);

using Salt = std::array<uint8_t, salt_size>;
using Key = std::array<uint8_t, key_size>;

struct Parsed {
    uint32_t iterations = 0;
    Salt salt{};
    Key key{};
};

std::optional<Parsed> parse(const std::wstring& text) {
    if (text.size() != text_length || text[0] != tag)
        return std::nullopt;
    Parsed parsed;
    for (size_t i = 1; i <= iteration_digits; ++i) {
        const int digit = hex_text::digit_value(text[i]);
        if (digit < 0)
            return std::nullopt;
        // Shifts in four bits per digit, highest first: 0927C0 ends as 600000. Six digits fill 24
        // bits, so the value cannot overflow.
        parsed.iterations = parsed.iterations << 4 | static_cast<uint32_t>(digit);
    }
    // With these sizes the salt starts at index 7 and the key at 39, and the key's 16 digits end
    // at 55.
    const size_t salt_pos = 1 + iteration_digits;
    const size_t key_pos = salt_pos + 2 * salt_size;
    if (parsed.iterations == 0 ||
        !hex_text::read_bytes(text, salt_pos, parsed.salt.data(), salt_size) ||
        !hex_text::read_bytes(text, key_pos, parsed.key.data(), key_size))
        return std::nullopt;
    return parsed;
}

Key derive(const std::wstring& password, const Salt& salt, uint32_t iterations) {
    std::string utf8 = platform::to_utf8(password);
    Key key{};
    const int ok = PKCS5_PBKDF2_HMAC(utf8.data(), static_cast<int>(utf8.size()), salt.data(),
                                     static_cast<int>(salt.size()), static_cast<int>(iterations),
                                     EVP_sha256(), static_cast<int>(key.size()), key.data());
    // Wiped before the result is checked, so this UTF-8 copy of the password is cleared on failure
    // too.
    OPENSSL_cleanse(utf8.data(), utf8.size());
    if (ok != 1)
        throw osl_runtime_error(L"The password could not be hashed.");
    return key;
}

} // namespace

namespace {
std::atomic<uint32_t> iterations_for_new{default_iterations};
} // namespace

uint32_t new_verifier_iterations() {
    return iterations_for_new.load();
}

void set_new_verifier_iterations(uint32_t iterations) {
    iterations_for_new.store(iterations == 0 ? default_iterations : iterations);
}

std::wstring make(const std::wstring& password, RandomSource& random, uint32_t iterations) {
    // Zero would make a text that parse rejects, and a larger count would not fit its six digits.
    if (iterations == 0 || iterations > max_iterations)
        throw osl_logic_error(L"password_verifier::make: iteration count out of range.");
    Salt salt{};
    random.fill(salt);
    const Key key = derive(password, salt, iterations);
    std::wstring text(1, tag);
    hex_text::append(text, iterations, iteration_digits);
    for (uint8_t b : salt)
        hex_text::append(text, b, 2);
    for (uint8_t b : key)
        hex_text::append(text, b, 2);
    return text;
}

bool is_verifier(const std::wstring& text) {
    return parse(text).has_value();
}

bool matches(const std::wstring& verifier, const std::wstring& password) {
    const auto parsed = parse(verifier);
    if (!parsed)
        return false;
    const Key key = derive(password, parsed->salt, parsed->iterations);
    return CRYPTO_memcmp(key.data(), parsed->key.data(), key.size()) == 0;
}

} // namespace password_verifier
