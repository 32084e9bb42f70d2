/*
 * Turns a secret into storable text and back. protect encrypts the UTF-8 form into a single block
 * and encodes that as Base64; unprotect undoes the steps in reverse and answers nothing at the
 * first one that fails. Both take the key from key(), which on first use reads the key file, or
 * makes it and then reads it back. Helpers report trouble by throwing through fail, and unprotect
 * turns a key failure into an empty answer. installation_protection hands out one shared object
 * per key file path, so the key is cached once for each.
 */
#include "jobs/DataProtection.h"

#include "jobs/CoreServices_private.h"

#include "foundation/FolderPaths.h"
#include "foundation/PathNames.h"
#include "foundation/osl_exception.h"
#include "platform/AtomicSave.h"
#include "platform/FullIo.h"
#include "platform/KernelPath.h"
#include "platform/Unicode.h"

#include <openssl/crypto.h>
#include <openssl/evp.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <map>
#include <memory>
#include <string_view>
#include <vector>

namespace {

// These values fix the layout of stored blocks, so changing one of them, or the label, makes texts
// sealed earlier impossible to open. A secret of n UTF-8 bytes gives a block of 1 + 12 + n + 16 =
// n + 29 bytes.
constexpr uint8_t block_format = 1;
constexpr size_t nonce_size = 12;
constexpr size_t tag_size = 16;
constexpr size_t key_size = 32;
constexpr std::string_view label = "Varonyx sealed secret";

[[noreturn]] void fail(const std::wstring& what) {
    throw osl_runtime_error(L"Data protection: " + what);
}

// Owns the OpenSSL context, so that it is freed on a throw as well as on a return. Copying is
// barred because two owners would free it twice.
struct CipherContext {
    CipherContext() : ctx(EVP_CIPHER_CTX_new()) {
        if (ctx == nullptr)
            fail(L"no cipher context");
    }
    ~CipherContext() { EVP_CIPHER_CTX_free(ctx); }
    CipherContext(const CipherContext&) = delete;
    CipherContext& operator=(const CipherContext&) = delete;
    EVP_CIPHER_CTX* ctx;
};

// The authenticated data: the format byte and the label, so that a block
// sealed for another purpose or format never opens as this one.
std::string associated_data() {
    return std::string(1, char(block_format)) + std::string(label);
}

std::wstring to_base64(const std::vector<uint8_t>& bytes) {
    // Four characters for each started group of three bytes: a 34-byte block gives 4 * (36 / 3) =
    // 48. EVP_EncodeBlock also writes a closing null, which falls on the string's own terminator.
    std::string text(4 * ((bytes.size() + 2) / 3), '\0');
    const int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(text.data()), bytes.data(),
                                  static_cast<int>(bytes.size()));
    text.resize(static_cast<size_t>(n));
    return platform::from_utf8(text);
}

bool is_base64_char(wchar_t c) {
    return (c >= L'A' && c <= L'Z') || (c >= L'a' && c <= L'z') || (c >= L'0' && c <= L'9') ||
           c == L'+' || c == L'/';
}

// Strict: whole quads of the standard alphabet, padding only at the end.
std::optional<std::vector<uint8_t>> from_base64(const std::wstring& text) {
    // Refusing empty text here also guarantees four characters, so the padding loop below cannot
    // step before the start.
    if (text.empty() || text.size() % 4 != 0)
        return std::nullopt;
    size_t padding = 0;
    while (padding < 2 && text[text.size() - 1 - padding] == L'=')
        ++padding;
    // The check runs on the wide characters because the narrowing below keeps only the low byte:
    // U+0141 would otherwise pass as the letter A (0x41). It also refuses an equals sign anywhere
    // but in the trailing padding.
    for (size_t i = 0; i < text.size() - padding; ++i) {
        if (!is_base64_char(text[i]))
            return std::nullopt;
    }
    const std::string narrow(text.begin(), text.end());
    std::vector<uint8_t> bytes(3 * (narrow.size() / 4));
    const int n =
        EVP_DecodeBlock(bytes.data(), reinterpret_cast<const unsigned char*>(narrow.data()),
                        static_cast<int>(narrow.size()));
    // EVP_DecodeBlock counts padding as zero bytes, so they are taken off again: 48 characters
    // ending in two equals signs decode to 36 bytes, of which 34 are real.
    if (n < 0 || static_cast<size_t>(n) < padding)
        return std::nullopt;
    bytes.resize(static_cast<size_t>(n) - padding);
    return bytes;
}

std::string kernel(const std::wstring& path) {
    auto p = platform::kernel_path(path);
    if (!p)
        fail(L"invalid key file name");
    return *p;
}

// Owns a file descriptor and closes it on every way out. A negative one is accepted, so the result
// of open can be wrapped first and tested afterwards.
struct Descriptor {
    explicit Descriptor(int fd) : fd(fd) {}
    ~Descriptor() {
        if (fd >= 0)
            ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
    int fd;
};

// Reads an existing key file; false when there is none. A file that is there
// but unfit is refused: it is never replaced, as it may be the only key that
// opens secrets already stored.
bool read_key_file(const std::string& path, std::array<uint8_t, key_size>& key) {
    // O_NOFOLLOW makes the open fail when the last path component is a symbolic link; O_CLOEXEC
    // keeps the descriptor out of programs this process executes.
    Descriptor file(::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC));
    if (file.fd < 0) {
        // Only ENOENT counts as absent, since false sends key() on to create a file. Any other
        // error, such as a denied permission, has to throw instead.
        if (errno == ENOENT)
            return false;
        fail(L"the key file cannot be opened");
    }
    struct stat st;
    // The checks use the open descriptor, not the path, so they apply to the very file that is
    // read below.
    if (::fstat(file.fd, &st) != 0 || !S_ISREG(st.st_mode))
        fail(L"the key file is not a plain file");
    // Any group or other bit is enough to refuse, not just read: mode 0640 fails, while 0600 and
    // 0400 pass.
    if ((st.st_mode & (S_IRWXG | S_IRWXO)) != 0)
        fail(L"the key file may be read by other users");
    if (st.st_size != static_cast<off_t>(key_size))
        fail(L"the key file has the wrong size");
    size_t done = 0;
    if (platform::read_fully(file.fd, key.data(), key_size, done) != 0 || done != key_size)
        fail(L"the key file cannot be read");
    return true;
}

// Makes the key file from new random bytes. False when another process made
// it meanwhile. The save's own rules keep the key private and never replace a
// key: the file is born 0600 under a temporary name no other process uses,
// and is moved into place only where no key file is.
bool create_key_file(const std::string& path) {
    std::array<uint8_t, key_size> key;
    fill_random(key);
    // Eight random bytes become sixteen hex digits of the temporary name; a byte 0xa7 adds "a7".
    std::array<uint8_t, 8> tag;
    fill_random(tag);
    platform::SaveRules rules;
    rules.mode = 0600;
    rules.exact_mode = true;
    rules.replace = false;
    rules.temporary = path + ".";
    for (uint8_t b : tag)
        rules.temporary += "0123456789abcdef"[b >> 4],
            rules.temporary += "0123456789abcdef"[b & 15];
    rules.temporary += ".tmp";
    platform::AtomicSave save;
    if (save.open(path, rules) != 0) {
        OPENSSL_cleanse(key.data(), key.size());
        fail(L"the key file cannot be created");
    }
    const int written = save.write(key.data(), key.size());
    // Wiped before the result is examined, so a failed write does not throw with the key still in
    // this buffer.
    OPENSSL_cleanse(key.data(), key.size());
    if (written != 0)
        fail(L"the key file cannot be written");
    // EEXIST means another process placed its key first. That is not an error: the caller reads
    // whichever file is there.
    const int placed = save.commit();
    if (placed != 0 && placed != EEXIST)
        fail(L"the key file cannot be put in place");
    return placed == 0;
}

} // namespace

DataProtection::DataProtection(std::wstring key_file) : key_file_(std::move(key_file)) {}

DataProtection::~DataProtection() {
    // OPENSSL_cleanse is used because a plain memset just before destruction could be optimised
    // away.
    OPENSSL_cleanse(key_.data(), key_.size());
}

// The reference stays usable after the lock is released because key_ is not written again once
// have_key_ is set. A throw leaves have_key_ false, so the next call tries again.
const std::array<uint8_t, 32>& DataProtection::key() {
    std::lock_guard guard(lock_);
    if (!have_key_) {
        const std::string path = kernel(key_file_);
        if (!read_key_file(path, key_)) {
            // The result can be ignored: whoever made the file, the second read takes the one in
            // place, so competing processes end up with the same key.
            create_key_file(path);
            if (!read_key_file(path, key_))
                fail(L"the key file vanished");
        }
        have_key_ = true;
    }
    return key_;
}

std::wstring DataProtection::protect(const std::wstring& secret) {
    if (secret.empty())
        return std::wstring();
    const auto& k = key();
    const std::string plain = platform::to_utf8(secret);
    // GCM ciphertext is as long as its plaintext, so the block is sized exactly and nonce,
    // ciphertext and tag are written straight into it.
    std::vector<uint8_t> block(1 + nonce_size + plain.size() + tag_size);
    block[0] = block_format;
    uint8_t* nonce = block.data() + 1;
    uint8_t* out = nonce + nonce_size;
    // GCM must not use a nonce twice under one key, so each call draws a new one. Sealing the same
    // secret again therefore gives a different text.
    fill_random(std::span<uint8_t>(nonce, nonce_size));

    CipherContext c;
    const std::string aad = associated_data();
    int n = 0;
    int total = 0;
    // The order matters: cipher, nonce length, key and nonce, then the associated data (null
    // output), then the text. The chain stops at the first failure.
    bool ok = EVP_EncryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, nonce_size, nullptr) == 1 &&
              EVP_EncryptInit_ex(c.ctx, nullptr, nullptr, k.data(), nonce) == 1 &&
              EVP_EncryptUpdate(c.ctx, nullptr, &n, reinterpret_cast<const uint8_t*>(aad.data()),
                                static_cast<int>(aad.size())) == 1 &&
              EVP_EncryptUpdate(c.ctx, out, &n, reinterpret_cast<const uint8_t*>(plain.data()),
                                static_cast<int>(plain.size())) == 1;
    // Each update overwrites n, so it now holds the count for the text, not for the associated
    // data.
    total = n;
    ok = ok && EVP_EncryptFinal_ex(c.ctx, out + total, &n) == 1;
    total += n;
    ok = ok && static_cast<size_t>(total) == plain.size() &&
         EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_GET_TAG, tag_size, out + total) == 1;
    if (!ok)
        fail(L"a secret cannot be sealed");
    return to_base64(block);
}

std::optional<std::wstring> DataProtection::unprotect(const std::wstring& text) {
    if (text.empty())
        return std::wstring();
    const auto block = from_base64(text);
    // At least 29 bytes are required, so the subtraction for sealed_size cannot wrap below zero.
    if (!block || block->size() < 1 + nonce_size + tag_size || (*block)[0] != block_format)
        return std::nullopt;
    const std::array<uint8_t, 32>* k;
    try {
        k = &key();
    } catch (const osl_exception&) {
        return std::nullopt;
    }
    const uint8_t* nonce = block->data() + 1;
    const uint8_t* sealed = nonce + nonce_size;
    // What remains between nonce and tag: a 34-byte block leaves 34 - 1 - 12 - 16 = 5 bytes.
    const size_t sealed_size = block->size() - 1 - nonce_size - tag_size;
    // Copied because the block is const and EVP_CIPHER_CTX_ctrl takes a non-const pointer.
    std::vector<uint8_t> tag(sealed + sealed_size, sealed + sealed_size + tag_size);
    std::string plain(sealed_size, '\0');

    CipherContext c;
    const std::string aad = associated_data();
    int n = 0;
    bool ok = EVP_DecryptInit_ex(c.ctx, EVP_aes_256_gcm(), nullptr, nullptr, nullptr) == 1 &&
              EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_IVLEN, nonce_size, nullptr) == 1 &&
              EVP_DecryptInit_ex(c.ctx, nullptr, nullptr, k->data(), nonce) == 1 &&
              EVP_DecryptUpdate(c.ctx, nullptr, &n, reinterpret_cast<const uint8_t*>(aad.data()),
                                static_cast<int>(aad.size())) == 1 &&
              EVP_DecryptUpdate(c.ctx, reinterpret_cast<uint8_t*>(plain.data()), &n, sealed,
                                static_cast<int>(sealed_size)) == 1 &&
              EVP_CIPHER_CTX_ctrl(c.ctx, EVP_CTRL_GCM_SET_TAG, tag_size, tag.data()) == 1;
    const int total = n;
    // The tag is checked here: a damaged block or another key fails.
    ok =
        ok && EVP_DecryptFinal_ex(c.ctx, reinterpret_cast<uint8_t*>(plain.data()) + total, &n) == 1;
    std::optional<std::wstring> secret;
    if (ok)
        secret = platform::from_utf8(plain);
    // Decryption writes into plain before the tag is checked, so the buffer is wiped whether or
    // not the check passed.
    OPENSSL_cleanse(plain.data(), plain.size());
    return secret;
}

DataProtection& installation_protection() {
    // One object per key file: tests give each case a configuration folder of
    // its own, the server has one for its run.
    static std::mutex lock;
    // The map is never destroyed, so references handed out stay valid until the process ends, even
    // during static destruction.
    static auto* const instances = new std::map<std::wstring, std::unique_ptr<DataProtection>>();
    std::wstring path = configuration_folder();
    ensure_folder(path);
    append_to_path(path, DataProtection::key_file_name);
    std::lock_guard guard(lock);
    // A new path gets an empty slot. Should construction throw, the slot stays empty and the next
    // call tries again.
    auto& slot = (*instances)[path];
    if (!slot)
        slot = std::make_unique<DataProtection>(path);
    return *slot;
}
