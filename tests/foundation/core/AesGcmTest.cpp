/*
 * Pins down the text format and the failure behaviour of AesGcm and Base64. An encrypted text is
 * the Base64 of a 12-byte nonce, the ciphertext and a 16-byte tag, so the tests decode it, alter
 * or shorten the bytes and encode it again before decrypting.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>

#include "foundation/core/AesGcm.h"
#include "foundation/core/Base64.h"

using Kestrel::Core::AesGcm;
using Kestrel::Core::Base64;

namespace {

// Hex digits in mixed case, so both cases must be accepted in a key.
const std::string kKey = "00112233445566778899AABBCCDDeeff";

// Takes two digits at a time, so "0388" gives the bytes 03 and 88. The length must be even.
std::string FromHex(const std::string& hex) {
    std::string out;
    for (size_t i = 0; i < hex.size(); i += 2) out.push_back(static_cast<char>(std::stoi(hex.substr(i, 2), nullptr, 16)));
    return out;
}

TEST(AesGcm, DecryptsThePublishedTestVector) {
    // GCM test case 2: zero key, zero 96-bit IV, one zero block.
    std::string packed = std::string(12, '\0') + FromHex("0388dace60b6a392f328c2b971b2fe78") +
                         FromHex("ab6e47d42cec13bdf53a67b21257bddf");
    EXPECT_EQ(AesGcm::Decrypt(Base64::Encode(packed), std::string(32, '0')), std::string(16, '\0'));
}

TEST(AesGcm, RoundTripsWithAFreshNonceEachTime) {
    const std::string text = "{\"ai\":\"实名\",\"n\":1}";
    std::string a = AesGcm::Encrypt(text, kKey), b = AesGcm::Encrypt(text, kKey);
    EXPECT_NE(a, b);
    EXPECT_EQ(AesGcm::Decrypt(a, kKey), text);
    EXPECT_EQ(AesGcm::Decrypt(b, kKey), text);
    // The ciphertext is as long as the text, so packing adds 28 bytes in all.
    EXPECT_EQ(Base64::Decode(a)->size(), 12 + text.size() + 16);
    EXPECT_EQ(AesGcm::Decrypt(AesGcm::Encrypt("", kKey), kKey), "");
}

TEST(AesGcm, EveryChangedByteShortTextOrWrongKeyFails) {
    std::string packed = *Base64::Decode(AesGcm::Encrypt("secret text", kKey));
    // The loop reaches the nonce, the ciphertext and the tag, so a change in any part must be
    // detected.
    for (size_t i = 0; i < packed.size(); ++i) {
        std::string changed = packed;
        changed[i] = static_cast<char>(changed[i] ^ 0x01);
        EXPECT_THROW(AesGcm::Decrypt(Base64::Encode(changed), kKey), std::runtime_error) << "byte " << i;
    }
    // 27 bytes is one short of nonce plus tag, the least a valid message can hold.
    EXPECT_THROW(AesGcm::Decrypt(Base64::Encode(packed.substr(0, 27)), kKey), std::runtime_error);
    EXPECT_THROW(AesGcm::Decrypt(Base64::Encode(packed), std::string(32, 'f')), std::runtime_error);
    EXPECT_THROW(AesGcm::Decrypt("not*base64!", kKey), std::runtime_error);
    // Wrong lengths of 0, 4 and 34 digits, then 32 characters that are not all hex. A bad key is
    // invalid_argument, unlike bad data, which is runtime_error.
    for (const char* key : {"", "0011", "00112233445566778899aabbccddeeff00", "zz112233445566778899aabbccddeeff"})
        EXPECT_THROW(AesGcm::Encrypt("x", key), std::invalid_argument) << key;
}

TEST(Base64, StrictDecoding) {
    struct Case {
        const char* text;
        std::optional<std::string> bytes;
    } cases[] = {{"", ""},         {"YQ==", "a"},      {"YWI=", "ab"},   {"YWJj", "abc"},
                 {"YQ=", std::nullopt}, {"Y Q==", std::nullopt}, {"YQ=a", std::nullopt}, {"=YQ=", std::nullopt}};
    for (const auto& c : cases) EXPECT_EQ(Base64::Decode(c.text), c.bytes) << c.text;
    // The explicit length keeps the leading zero byte, which would otherwise end the literal at
    // once.
    EXPECT_EQ(Base64::Encode(std::string("\0\xFF", 2)), "AP8=");
}

}  // namespace
