/*
 * Converts between bytes and padded Base64 using OpenSSL's block functions. Decode does its own
 * checks of length, alphabet and padding before handing the text over.
 */
#include "foundation/core/Base64.h"

#include <openssl/evp.h>

namespace Kestrel::Core {

namespace {
bool IsAlphabet(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '+' || c == '/';
}
}  // namespace

std::string Base64::Encode(std::string_view bytes) {
    // Every started group of 3 bytes takes 4 characters: 1 byte gives 4, 4 bytes give 8.
    std::string out(4 * ((bytes.size() + 2) / 3), '\0');
    int n = EVP_EncodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(bytes.data()), static_cast<int>(bytes.size()));
    out.resize(static_cast<size_t>(n));
    return out;
}

std::optional<std::string> Base64::Decode(std::string_view text) {
    if (text.size() % 4 != 0) return std::nullopt;
    size_t pad = 0;
    // At most two trailing '=' count as padding; one anywhere else fails the alphabet check below.
    if (!text.empty() && text.back() == '=') pad = text.size() >= 2 && text[text.size() - 2] == '=' ? 2 : 1;
    // EVP_DecodeBlock skips surrounding blanks and ignores where '=' sits, so check the text first.
    for (size_t i = 0; i < text.size() - pad; ++i)
        if (!IsAlphabet(static_cast<unsigned char>(text[i]))) return std::nullopt;
    std::string out(text.size() / 4 * 3, '\0');
    if (text.empty()) return out;
    int n = EVP_DecodeBlock(reinterpret_cast<unsigned char*>(out.data()),
                            reinterpret_cast<const unsigned char*>(text.data()), static_cast<int>(text.size()));
    if (n < 0) return std::nullopt;
    // OpenSSL counts padding as zero bytes, so it is cut here: "QQ==" decodes to 3 bytes, less 2,
    // leaving 1.
    out.resize(static_cast<size_t>(n) - pad);
    return out;
}

}  // namespace Kestrel::Core
