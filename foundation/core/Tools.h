#pragma once
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "engine/core/Math.h"
#include "foundation/core/DateTime.h"
#include "services/sdk/Tools.h"

namespace Kestrel::SDK {

// The older helper class; most members are K_SDK::Tools under their old names.
class Tools {
public:
    // Each channel 0..255 divided by 255. The exact parameter types keep a call with mixed or
    // double arguments from compiling rather than picking the wrong form.
    static engine::Color GetColor(int r, int g, int b, int a) { return K_SDK::Tools::GetColor255(r, g, b, a); }
    static engine::Color GetColor(float r, float g, float b, float a) { return K_SDK::Tools::GetColorFloat(r, g, b, a); }

    static int Str2Int(std::string_view text) { return K_SDK::Tools::Str2Int(text); }
    static std::string md5file(const std::string& path) { return K_SDK::Tools::md5file(path); }
    static std::string Base64Encode(std::string_view text) { return K_SDK::Tools::Base64Encode(text); }
    static std::string Base64Decode(std::string_view text) { return K_SDK::Tools::Base64Decode(text); }
    static std::string RandomString(int size, bool lowerCase) { return K_SDK::Tools::RandomString(size, lowerCase); }
    // Without K_SDK's special case: an empty text gives the digest of no bytes.
    static std::string md5(const std::string& text);
    static std::string FormatTime(int value) { return K_SDK::Tools::FormatTime1(value, false); }
    template <class T>
    static std::vector<T> RandomSort(const std::vector<T>& array) { return K_SDK::Tools::RandomSort(array); }

    // Unix seconds now.
    static int64_t Timestamp();
    // Seconds from 1970-01-01 08:00:00 to the date read as a UTC+8 wall clock, halves rounded to
    // even. 64 bits, so dates after 2038 do not wrap.
    static int64_t GetTimeStamp(const DateTime& date);
    // 1970-01-01 in local time plus the seconds; null outside the representable dates.
    static std::optional<DateTime> GetDateTime(int64_t seconds);

    // A deep copy through an XML text of T's JSON form and back; throws when T cannot be read back.
    template <class T>
    static T DeepCopy(const T& obj) {
        nlohmann::ordered_json j = obj;
        return FromXml(ToXml(j)).template get<T>();
    }
    static std::string ToXml(const nlohmann::ordered_json& value);
    // Throws std::invalid_argument for text that is not such an XML form.
    static nlohmann::ordered_json FromXml(const std::string& xml);
};

}  // namespace Kestrel::SDK
