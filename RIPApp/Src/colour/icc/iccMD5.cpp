/*
 * Keeps one OpenSSL context that the constructor and finish both leave initialised for a new
 * message, so update may follow either. Failing OpenSSL calls surface as std::runtime_error.
 */
#include "iccMD5.h"

#include <openssl/evp.h>

#include <stdexcept>

void iccMD5::Free::operator()(evp_md_ctx_st* context) const {
    EVP_MD_CTX_free(context);
}

iccMD5::iccMD5() : context_(EVP_MD_CTX_new()) {
    if (!context_)
        throw std::runtime_error("no memory for an MD5 digest");
    restart();
}

void iccMD5::restart() {
    if (EVP_DigestInit_ex(context_.get(), EVP_md5(), nullptr) != 1)
        throw std::runtime_error("OpenSSL offers no MD5 digest");
}

void iccMD5::update(std::span<const uint8_t> bytes) {
    // An empty span may carry a null pointer, so it never reaches OpenSSL.
    if (!bytes.empty() && EVP_DigestUpdate(context_.get(), bytes.data(), bytes.size()) != 1)
        throw std::runtime_error("the MD5 digest failed");
}

iccMD5::Digest iccMD5::finish() {
    Digest digest{};
    unsigned int size = 0;
    if (EVP_DigestFinal_ex(context_.get(), digest.data(), &size) != 1 || size != digest.size())
        throw std::runtime_error("the MD5 digest failed");
    // A finalised context takes no more data until it is initialised again.
    restart();
    return digest;
}

iccMD5::Digest iccMD5::of(std::span<const uint8_t> bytes) {
    iccMD5 md5;
    md5.update(bytes);
    return md5.finish();
}
