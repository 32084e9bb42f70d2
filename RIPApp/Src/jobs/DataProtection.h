#pragma once
// DataProtection: seals secrets that the server keeps in its own files (the
// PDF password of job settings) so that they are not readable at rest and open
// only on the installation that sealed them.
//
// A sealed secret is the Base64 text of a block
//     format byte 1, 12-byte nonce, AES-256-GCM ciphertext, 16-byte tag
// made with a fresh random nonce for every block; the format byte and a fixed
// label are authenticated with it. The key is 32 random bytes in a key file of
// the installation, made on first use: written under a unique temporary name
// created exclusively with mode 0600, flushed, then moved to the key file's
// name unless another process got there first, in which case that file is
// used. A key file that is not a plain file, can be read by anyone but its
// owner, or is not exactly 32 bytes is refused and never replaced.
//
// One object per key file; it loads the key once, under its own lock, so any
// thread may seal and open.

#include <array>
#include <cstdint>
#include <mutex>
#include <optional>
#include <string>

class DataProtection {
public:
    static constexpr const wchar_t* key_file_name = L"protection.key";

    explicit DataProtection(std::wstring key_file);
    ~DataProtection();
    DataProtection(const DataProtection&) = delete;
    DataProtection& operator=(const DataProtection&) = delete;

    // The sealed text of secret; "" for an empty secret. Throws
    // osl_runtime_error when the key cannot be had or sealing fails.
    std::wstring protect(const std::wstring& secret);
    // The secret of a sealed text; "" for an empty text; nothing when the text
    // is not a block sealed with this installation's key (damaged, or sealed
    // elsewhere) or the key cannot be had.
    std::optional<std::wstring> unprotect(const std::wstring& text);

    const std::wstring& key_file() const { return key_file_; }

private:
    // The key, loaded or made on first use; throws osl_runtime_error.
    const std::array<uint8_t, 32>& key();

    const std::wstring key_file_;
    std::mutex lock_;
    bool have_key_ = false;
    std::array<uint8_t, 32> key_{};
};

// The protection of this installation's key file, in the configuration folder
// (made when missing). Any thread.
DataProtection& installation_protection();
