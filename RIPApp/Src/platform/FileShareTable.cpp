#include "platform/FileShareTable.h"

namespace platform {
namespace {

bool compatible(FileAccess wanted, FileShare granted) {
    return (!wanted.read || granted.read) && (!wanted.write || granted.write);
}

} // namespace

FileShareTable& FileShareTable::process() {
    // Never destroyed: a stage thread ends by itself after its last message,
    // so one may still close a file while a program that did not wait for it
    // (a test, mostly; the server joins its stages) exits and its statics go.
    static FileShareTable* const table = new FileShareTable;
    return *table;
}

FileShareTable::Token FileShareTable::add(FileIdentity file, FileAccess access, FileShare share) {
    std::lock_guard guard(mutex_);
    for (const auto& [token, holder] : holders_) {
        if (holder.file != file)
            continue;
        if (!compatible(access, holder.share) || !compatible(holder.access, share))
            return 0;
    }
    const Token token = next_++;
    holders_.emplace(token, Holder{file, access, share});
    return token;
}

void FileShareTable::remove(Token token) {
    std::lock_guard guard(mutex_);
    holders_.erase(token);
}

bool FileShareTable::may_remove(FileIdentity file) {
    std::lock_guard guard(mutex_);
    for (const auto& [token, holder] : holders_)
        if (holder.file == file && !holder.share.remove)
            return false;
    return true;
}

} // namespace platform
