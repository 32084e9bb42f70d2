#include "core/PasswordVerifier.h"

#include "core/RandomSource.h"
#include "foundation/osl_exception.h"
#include "platform/Unicode.h"

#include <array>
#include <openssl/crypto.h>
#include <openssl/evp.h>
#include <optional>

namespace password_verifier {
namespace {

constexpr wchar_t tag = L'P';
constexpr size_t iteration_digits = 6;
constexpr size_t salt_size = 16;
constexpr size_t key_size = 8;
constexpr uint32_t max_iterations = 0xFFFFFF;
static_assert(1 + iteration_digits + 2 * (salt_size + key_size) == text_length);

using Salt = std::array<uint8_t, salt_size>;
using Key = std::array<uint8_t, key_size>;

int hex_value(wchar_t c) {
    if (c >= L'0' && c <= L'9')
        return c - L'0';
    if (c >= L'A' && c <= L'F')
        return c - L'A' + 10;
    if (c >= L'a' && c <= L'f')
        return c - L'a' + 10;
    return -1;
}

void append_hex(std::wstring& text, uint32_t value, size_t digits) {
    static constexpr wchar_t hex[] = L"0123456789ABCDEF";
    for (size_t i = digits; i-- > 0;)
        text += hex[(value >> (4 * i)) & 0xF];
}

bool read_bytes(const std::wstring& text, size_t pos, uint8_t* out, size_t count) {
    for (size_t i = 0; i < count; ++i) {
        const int high = hex_value(text[pos + 2 * i]);
        const int low = hex_value(text[pos + 2 * i + 1]);
        if (high < 0 || low < 0)
            return false;
        out[i] = static_cast<uint8_t>(high << 4 | low);
    }
    return true;
}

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
        const int digit = hex_value(text[i]);
        if (digit < 0)
            return std::nullopt;
        parsed.iterations = parsed.iterations << 4 | static_cast<uint32_t>(digit);
    }
    const size_t salt_pos = 1 + iteration_digits;
    const size_t key_pos = salt_pos + 2 * salt_size;
    if (parsed.iterations == 0 || !read_bytes(text, salt_pos, parsed.salt.data(), salt_size) ||
        !read_bytes(text, key_pos, parsed.key.data(), key_size))
        return std::nullopt;
    return parsed;
}

Key derive(const std::wstring& password, const Salt& salt, uint32_t iterations) {
    std::string utf8 = platform::to_utf8(password);
    Key key{};
    const int ok = PKCS5_PBKDF2_HMAC(utf8.data(), static_cast<int>(utf8.size()), salt.data(),
                                     static_cast<int>(salt.size()), static_cast<int>(iterations),
                                     EVP_sha256(), static_cast<int>(key.size()), key.data());
    OPENSSL_cleanse(utf8.data(), utf8.size());
    if (ok != 1)
        throw osl_runtime_error(L"The password could not be hashed.");
    return key;
}

} // namespace

std::wstring make(const std::wstring& password, RandomSource& random, uint32_t iterations) {
    if (iterations == 0 || iterations > max_iterations)
        throw osl_logic_error(L"password_verifier::make: iteration count out of range.");
    Salt salt{};
    random.fill(salt);
    const Key key = derive(password, salt, iterations);
    std::wstring text(1, tag);
    append_hex(text, iterations, iteration_digits);
    for (uint8_t b : salt)
        append_hex(text, b, 2);
    for (uint8_t b : key)
        append_hex(text, b, 2);
    return text;
}

bool is_verifier(const std::wstring& text) { return parse(text).has_value(); }

bool matches(const std::wstring& verifier, const std::wstring& password) {
    const auto parsed = parse(verifier);
    if (!parsed)
        return false;
    const Key key = derive(password, parsed->salt, parsed->iterations);
    return CRYPTO_memcmp(key.data(), parsed->key.data(), key.size()) == 0;
}

} // namespace password_verifier
