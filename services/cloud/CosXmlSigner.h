#pragma once
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

// The object store's XML-API request signature (HMAC-SHA1 over the key time, the method, the path,
// the parameters and the headers). Pure functions, so the vendor's published examples can check them.
class CosXmlSigner {
public:
    using Pairs = std::vector<std::pair<std::string, std::string>>;

    // Percent-encodes everything but A-Z a-z 0-9 - _ . ~ (upper-case hex).
    static std::string UrlEncode(std::string_view text);
    static std::string HexSha1(std::string_view data);
    static std::string HexHmacSha1(std::string_view key, std::string_view data);

    // "{start};{end}".
    static std::string KeyTime(int64_t start, int64_t end);
    static std::string SignKey(std::string_view secretKey, std::string_view keyTime);
    // Keys lower-cased, values encoded, sorted by key, joined with "&"; the key list joined with ";".
    static std::string FormatPairs(const Pairs& pairs, std::string* keyList);
    // lower(method) "\n" path "\n" params "\n" headers "\n"; the path is the decoded object path.
    static std::string HttpString(std::string_view method, std::string_view path, const Pairs& params,
                                  const Pairs& headers);
    static std::string StringToSign(std::string_view signTime, std::string_view httpString);

    // The whole Authorization header value; sign time and key time are the same.
    static std::string Authorization(std::string_view secretId, std::string_view secretKey, std::string_view method,
                                     std::string_view path, const Pairs& params, const Pairs& headers,
                                     std::string_view keyTime);
};
