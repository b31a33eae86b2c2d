/*
 * Builds the body of a key-service request: Make joins word, time and scope, encrypts them into
 * the credential, and ToJson writes it out beside the action. Failures travel as an empty
 * optional, so a body is made only when the encryption succeeded.
 */
#include "services/cloud/COSPostData.h"

#include <openssl/evp.h>

#include <memory>

#include "foundation/core/Base64.h"
#include "foundation/core/JsonUtil.h"
#include "foundation/storage/UserData.h"

std::optional<std::string> COSPostData::AesEncrypt_ECB(const std::string& text, const std::string& key) {
    // OpenSSL takes the key as a bare pointer and reads 16 bytes from it, so a shorter one would
    // be read past its end.
    if (key.size() != 16) return std::nullopt;
    std::unique_ptr<EVP_CIPHER_CTX, decltype(&EVP_CIPHER_CTX_free)> ctx(EVP_CIPHER_CTX_new(), &EVP_CIPHER_CTX_free);
    if (!ctx) return std::nullopt;
    // Padding adds 1 to 16 bytes, so 16 spare bytes are enough: 20 bytes of text become 32, in a
    // buffer of 36.
    std::string cipher(text.size() + 16, '\0');
    int len = 0, last = 0;
    auto* out = reinterpret_cast<unsigned char*>(cipher.data());
    if (EVP_EncryptInit_ex(ctx.get(), EVP_aes_128_ecb(), nullptr, reinterpret_cast<const unsigned char*>(key.data()),
                           nullptr) != 1 ||
        EVP_EncryptUpdate(ctx.get(), out, &len, reinterpret_cast<const unsigned char*>(text.data()),
                          static_cast<int>(text.size())) != 1 ||
        EVP_EncryptFinal_ex(ctx.get(), out + len, &last) != 1)
        return std::nullopt;
    cipher.resize(static_cast<size_t>(len + last));
    return Kestrel::Core::Base64::Encode(cipher);
}

std::optional<std::string> COSPostData::AesDecrypt_ECB(const std::string& text, const std::string& key) {
    return Kestrel::Core::UserData::AesDecrypt_ECB(text, key);
}

std::optional<COSPostData> COSPostData::Make(const std::string& action, const std::string& word, int64_t time,
                                             const std::string& scope, const std::string& key) {
    // Word "w", time 100 and scope "a/b" give "w:100:a/b".
    auto credential = AesEncrypt_ECB(word + ":" + std::to_string(time) + ":" + scope, key);
    if (!credential) return std::nullopt;
    return COSPostData{action, *credential};
}

std::string COSPostData::ToJson() const {
    nlohmann::ordered_json j;
    j["action"] = action;
    j["credential"] = credential;
    return j.dump();
}
