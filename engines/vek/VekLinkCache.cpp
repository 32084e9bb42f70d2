/*
 * Keeps link profiles as files named by a hash of their key. link_key joins the intent and ink
 * limits to the chain's own file text, cache_file_name turns that into a name, and read_cached and
 * store_cached use the same name in the given folder. Reading does not compare keys;
 * VekLink::from_profile does that afterwards.
 */
#include "VekLinkCache.h"

#include "platform/AtomicSave.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace vek_engine {

namespace {

// The largest table: 33^3 nodes of 15 outputs, or 17^4 of 15, in 16 bits,
// with room for the profile around it.
constexpr uint64_t largest_link_file = 8u << 20;

uint64_t fnv1a(const std::string& text) {
    uint64_t hash = 0xCBF29CE484222325ull;
    // The unsigned type keeps bytes above 127 from being sign-extended into the hash. The
    // multiplication wraps modulo 2^64 by design.
    for (unsigned char c : text) {
        hash ^= c;
        hash *= 0x100000001B3ull;
    }
    return hash;
}

} // namespace

std::string link_key(const ProfileChain& chain, int intent, const InkLimit& limit) {
    char head[96];
    // Four decimals tell whole percentages apart: limits of 265 and 100 percent give "ink 2.6500
    // 1.0000".
    std::snprintf(head, sizeof head, "vek link 1\nintent %d\nink %.4f %.4f\n", intent, limit.total,
                  limit.black);
    return head + chain.files_key();
}

std::string cache_file_name(const std::string& key) {
    char name[32];
    std::snprintf(name, sizeof name, "%016llx.icc", static_cast<unsigned long long>(fnv1a(key)));
    return name;
}

std::optional<std::vector<uint8_t>> read_cached(const std::string& folder, const std::string& key) {
    if (folder.empty())
        return std::nullopt;
    std::ifstream file(std::filesystem::path(folder) / cache_file_name(key), std::ios::binary);
    if (!file)
        return std::nullopt;
    file.seekg(0, std::ios::end);
    const std::streamoff size = file.tellg();
    // A failed tellg gives -1, so it is refused here together with an empty file.
    if (size <= 0 || uint64_t(size) > largest_link_file)
        return std::nullopt;
    std::vector<uint8_t> bytes(static_cast<size_t>(size));
    file.seekg(0);
    if (!file.read(reinterpret_cast<char*>(bytes.data()), size))
        return std::nullopt;
    return bytes;
}

bool store_cached(const std::string& folder, const std::string& key,
                  const std::vector<uint8_t>& bytes) {
    if (folder.empty())
        return false;
    std::error_code error;
    // The error is not examined: if the folder is still missing, save_file fails and the answer is
    // false.
    std::filesystem::create_directories(folder, error);
    const std::filesystem::path target = std::filesystem::path(folder) / cache_file_name(key);
    return platform::save_file(target.string(), bytes.data(), bytes.size()) == 0;
}

} // namespace vek_engine
