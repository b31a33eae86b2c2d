/*
 * Turns JSON text into an ad weighting configuration, accepting it whole or not at all. Parse
 * hands the root to ReadConfig, which reads the lists through ReadItem and the counts through
 * ReadInt. These throw at the first bad value, and Parse turns the exception into a reason and an
 * empty result.
 */
#include "services/ads/AdConfig.h"

#include <exception>
#include <stdexcept>

#include "foundation/core/JsonUtil.h"
#include "services/ads/ADTYPE.h"

namespace K_SDK {

namespace {
using Json = Kestrel::Core::JsonUtil::Json;

AdConfigItem ReadItem(const Json& j, const char* name) {
    auto it = j.find(name);
    if (it == j.end() || !it->is_object()) throw std::invalid_argument(std::string("\"") + name + "\" is missing");
    AdConfigItem item;
    auto keys = it->find("key");
    auto values = it->find("value");
    if (keys == it->end() || values == it->end() || !keys->is_array() || !values->is_array())
        throw std::invalid_argument(std::string("\"") + name + "\" needs the arrays key and value");
    for (const auto& k : *keys) {
        if (!k.is_string() || !ParseADTYPE(k.get<std::string>()))
            throw std::invalid_argument(std::string("\"") + name + "\" names an unknown network");
        item.key.push_back(k.get<std::string>());
    }
    for (const auto& v : *values) {
        // The value is compared as long long before it is narrowed to int below; 1000000 passes
        // and 1000001 is refused.
        if (!v.is_number_integer() || v.get<long long>() < 0 || v.get<long long>() > AdConfig::kMaxWeight)
            throw std::invalid_argument(std::string("\"") + name + "\" has a weight out of range");
        item.value.push_back(v.get<int>());
    }
    // Guarantees a weight at every index of key. Two names with three weights pass and the extra
    // stays; three names with two weights fail.
    if (item.value.size() < item.key.size())
        throw std::invalid_argument(std::string("\"") + name + "\" has fewer weights than networks");
    return item;
}

int ReadInt(const Json& j, const char* name, int fallback) {
    auto it = j.find(name);
    // The fallback covers an absent key only; an explicit null is present and not an integer, so
    // it throws.
    if (it == j.end()) return fallback;
    if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > 1000000)
        throw std::invalid_argument(std::string("\"") + name + "\" is not a count");
    return it->get<int>();
}

AdConfig ReadConfig(const Json& j, bool top) {
    if (!j.is_object()) throw std::invalid_argument("not an object");
    AdConfig config;
    config.cn = ReadItem(j, "cn");
    config.other = ReadItem(j, "other");
    config.oneAdPlayMaxCount = ReadInt(j, "oneAdPlayMaxCount", 2);
    config.InterstitialAdTime = ReadInt(j, "InterstitialAdTime", 240);
    // The nested section is read with top false, so an InterstitialAd inside it is ignored and
    // recursion ends after one level. Absent or null leaves the pointer empty.
    if (top)
        if (auto it = j.find("InterstitialAd"); it != j.end() && !it->is_null())
            config.InterstitialAd = std::make_shared<AdConfig>(ReadConfig(*it, false));
    return config;
}
}  // namespace

// why is written only on failure; on success it keeps its earlier content.
std::optional<AdConfig> AdConfig::Parse(const std::string& text, std::string& why) {
    try {
        return ReadConfig(Json::parse(text), true);
    } catch (const Json::parse_error&) {
        why = "not JSON";  // the parser's message would quote the text
    } catch (const std::exception& e) {
        why = e.what();
    }
    return std::nullopt;
}

}  // namespace K_SDK
