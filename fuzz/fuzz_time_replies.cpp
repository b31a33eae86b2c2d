// The NTP replies and the HTTP time sources' bodies. The first byte picks the reader.
#include <cstring>

#include "foundation/time/HttpTimeClient.h"
#include "foundation/time/NTPTimeClient.h"
#include "fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    // One byte picks the reader and eight carry the nonce, so the shortest input has an empty
    // body.
    if (size < 9) return 0;
    fuzz::Scratch();
    const uint8_t pick = data[0];
    uint64_t nonce = 0;
    std::memcpy(&nonce, data + 1, sizeof nonce);
    const uint8_t* body = data + 9;
    const size_t length = size - 9;
    if (pick < 128) {
        // An accepted reply must be at least 48 bytes long, the size of an NTP header.
        if (auto time = K_SDK::NTPTimeClient::ReadReply(body, length, nonce)) fuzz::Require(length >= 48);
    } else {
        // pick is 128 to 255 here; 128 % 7 = 2, for example, gives Retail.
        const auto kind = static_cast<K_SDK::TimeSourceKind>(pick % 7);
        K_SDK::HttpTimeClient::ReadTime(kind, std::string(reinterpret_cast<const char*>(body), length));
    }
    return 0;
}
