#pragma once
#include <cstdint>
#include <optional>
#include <string>

// The key-service request body: {"action":"get|put","credential":"<Base64>"}.
class COSPostData {
public:
    std::string action;
    std::string credential;

    // The credential over word + ":" + time + ":" + scope (the one object the keys will open);
    // none when the key is not 16 bytes.
    static std::optional<COSPostData> Make(const std::string& action, const std::string& word, int64_t time,
                                           const std::string& scope, const std::string& key);
    // Compact JSON, members in this order.
    std::string ToJson() const;

    // Base64 of AES-128-ECB with PKCS#7 under the 16 UTF-8 bytes of key; none on any failure.
    static std::optional<std::string> AesEncrypt_ECB(const std::string& text, const std::string& key);
    static std::optional<std::string> AesDecrypt_ECB(const std::string& text, const std::string& key);
};
