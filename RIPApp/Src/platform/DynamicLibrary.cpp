/*
 * Wraps one dlopen handle and turns loader failures into Win32 codes. Opening first drops the
 * library held and the last error, then converts the path, loads, and on failure keeps the
 * loader's text and a code worked out from the file itself. A null handle means nothing is loaded,
 * and symbol lookup, closing and moving all rely on that.
 */
#include "platform/DynamicLibrary.h"

#include "platform/KernelPath.h"
#include "platform/Win32Error.h"

#include <dlfcn.h>
#include <unistd.h>

#include <cerrno>
#include <utility>

namespace platform {
namespace {

// The loader says only that it failed; the file itself tells why.
uint32_t classify_failure(const std::string& path) {
    // EACCES here means a folder on the way may not be searched, so the file may well exist; other
    // failures count as missing.
    if (::access(path.c_str(), F_OK) != 0)
        return errno == EACCES ? ERROR_ACCESS_DENIED : ERROR_MOD_NOT_FOUND;
    if (::access(path.c_str(), R_OK) != 0)
        return ERROR_ACCESS_DENIED;
    // The file is there and readable, so the loader refused its contents or something it depends
    // on.
    return ERROR_BAD_EXE_FORMAT;
}

} // namespace

DynamicLibrary::~DynamicLibrary() {
    close();
}

DynamicLibrary::DynamicLibrary(DynamicLibrary&& other) noexcept
    : handle_(std::exchange(other.handle_, nullptr)), error_(other.error_),
      error_text_(std::move(other.error_text_)) {}

DynamicLibrary& DynamicLibrary::operator=(DynamicLibrary&& other) noexcept {
    if (this != &other) {
        close();
        // Emptying the source leaves one owner, so the library is not closed twice.
        handle_ = std::exchange(other.handle_, nullptr);
        error_ = other.error_;
        error_text_ = std::move(other.error_text_);
    }
    return *this;
}

bool DynamicLibrary::open(const std::wstring& path) {
    close();
    error_ = ERROR_SUCCESS;
    error_text_.clear();
    const auto native = kernel_path(path);
    if (!native) {
        error_ = ERROR_INVALID_NAME;
        return false;
    }
    // A name without "/" would make the loader search its own path list;
    // the server only ever loads the file it names.
    const std::string file = native->find('/') == std::string::npos ? "./" + *native : *native;
    // RTLD_NOW makes an unresolved function fail here rather than at its first call.
    handle_ = ::dlopen(file.c_str(), RTLD_NOW | RTLD_LOCAL);
    if (handle_ == nullptr) {
        const char* text = ::dlerror();
        error_text_ = text ? text : "";
        error_ = classify_failure(file);
        return false;
    }
    return true;
}

void* DynamicLibrary::symbol(const char* name) const {
    if (handle_ == nullptr || name == nullptr)
        return nullptr;
    return ::dlsym(handle_, name);
}

void DynamicLibrary::close() {
    if (handle_ != nullptr)
        ::dlclose(std::exchange(handle_, nullptr));
}

} // namespace platform
