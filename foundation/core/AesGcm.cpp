/*
 * Encrypts text with AES-128-GCM and packs nonce, cipher text and tag into one Base64 string,
 * which Decrypt takes apart again. Both directions first turn the hex key into 16 raw bytes, then
 * run an OpenSSL context that lives for that call only. Errors are thrown, so a returned text
 * means that each step succeeded.
 */
#include "foundation/core/AesGcm.h"

#include <openssl/evp.h>
#include <openssl/rand.h>

#include <memory>
#include <stdexcept>

#include "foundation/core/Base64.h"

namespace Kestrel::Core {

namespace {

// Gives 0 to 15, or -1 for a character that is no hex digit; both letter cases are accepted.
int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

// Anything but exactly 16 bytes is refused rather than silently picking another AES size.
std::string KeyFromHex(const std::string& hex) {
    if (hex.size() != 2 * AesGcm::ALGORITHM_KEY_SIZE) throw std::invalid_argument("AesGcm: key must be 32 hex digits");
    std::string key;
    for (size_t i = 0; i < hex.size(); i += 2) {
        int hi = HexDigit(hex[i]), lo = HexDigit(hex[i + 1]);
        if (hi < 0 || lo < 0) throw std::invalid_argument("AesGcm: key must be 32 hex digits");
        // "7f" becomes 7 * 16 + 15 = 127.
        key.push_back(static_cast<char>(hi * 16 + lo));
    }
    return key;
}

using Ctx = std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)>;

// The deleter frees the context on every way out, exceptions included.
Ctx NewCtx() {
    Ctx ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) throw std::runtime_error("AesGcm: no cipher context");
    return ctx;
}

const unsigned char* U(const std::string& s) { return reinterpret_cast<const unsigned char*>(s.data()); }
unsigned char* U(std::string& s) { return reinterpret_cast<unsigned char*>(s.data()); }

}  // namespace

std::string AesGcm::Encrypt(const std::string& plainText, const std::string& secretKey) {
    std::string key = KeyFromHex(secretKey);
    // Sized up front so that OpenSSL writes each part in place: 5 bytes of text need 12 + 5 + 16 =
    // 33 bytes, or 44 Base64 characters.
    std::string out(NONCE_LEN + plainText.size() + TAG_LEN, '\0');
    // A fresh nonce for each message, since GCM loses its protection when a nonce repeats under
    // one key. It also makes equal texts encrypt differently.
    if (RAND_bytes(U(out), NONCE_LEN) != 1) throw std::runtime_error("AesGcm: no random nonce");
    Ctx ctx = NewCtx();
    int len = 0;
    // The order matters: choose the cipher, set the nonce length, and only then pass key and
    // nonce. The tag exists only after the final step.
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, NONCE_LEN, nullptr) != 1 ||
        EVP_EncryptInit_ex(ctx.get(), nullptr, nullptr, U(key), U(out)) != 1 ||
        EVP_EncryptUpdate(ctx.get(), U(out) + NONCE_LEN, &len, U(plainText), static_cast<int>(plainText.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), U(out) + NONCE_LEN + len, &len) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_GET_TAG, TAG_LEN, U(out) + NONCE_LEN + plainText.size()) != 1)
        throw std::runtime_error("AesGcm: encryption failed");
    return Base64::Encode(out);
}

std::string AesGcm::Decrypt(const std::string& cipherText, const std::string& secretKey) {
    std::string key = KeyFromHex(secretKey);
    auto packed = Base64::Decode(cipherText);
    if (!packed) throw std::runtime_error("AesGcm: cipher text is not Base64");
    if (packed->size() < static_cast<size_t>(NONCE_LEN + TAG_LEN)) throw std::runtime_error("AesGcm: cipher text too short");
    // Exactly 28 packed bytes leave n = 0, an empty message.
    const size_t n = packed->size() - NONCE_LEN - TAG_LEN;
    std::string tag = packed->substr(NONCE_LEN + n);
    std::string plain(n, '\0');
    Ctx ctx = NewCtx();
    int len = 0;
    // The final step compares the tag, so the tag must be set before it. Until then the bytes in
    // plain are unverified, and a mismatch throws instead of returning them.
    if (EVP_DecryptInit_ex(ctx.get(), EVP_aes_128_gcm(), nullptr, nullptr, nullptr) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_IVLEN, NONCE_LEN, nullptr) != 1 ||
        EVP_DecryptInit_ex(ctx.get(), nullptr, nullptr, U(key), U(*packed)) != 1 ||
        EVP_DecryptUpdate(ctx.get(), U(plain), &len, U(*packed) + NONCE_LEN, static_cast<int>(n)) != 1 ||
        EVP_CIPHER_CTX_ctrl(ctx.get(), EVP_CTRL_GCM_SET_TAG, TAG_LEN, U(tag)) != 1 ||
        EVP_DecryptFinal_ex(ctx.get(), U(plain) + len, &len) != 1)
        throw std::runtime_error("AesGcm: authentication failed");
    return plain;
}

}  // namespace Kestrel::Core
