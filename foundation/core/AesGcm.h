#pragma once
#include <string>

namespace Kestrel::Core {

// AES-128-GCM over text. Packed form: Base64(nonce(12) | cipher text | tag(16)); the key is 32 hex digits.
class AesGcm {
public:
    static constexpr const char* ALGORITHM_NAME = "AES";
    static constexpr int NONCE_LEN = 12;
    static constexpr int TAG_LEN = 16;
    static constexpr int ALGORITHM_KEY_SIZE = 16;

    // Throws std::invalid_argument when the key is not 16 bytes of hex.
    static std::string Encrypt(const std::string& plainText, const std::string& secretKey);
    // Throws std::invalid_argument on a bad key and std::runtime_error on bad Base64, a short text or a
    // failed authentication (wrong key, changed message).
    static std::string Decrypt(const std::string& cipherText, const std::string& secretKey);
};

}  // namespace Kestrel::Core
