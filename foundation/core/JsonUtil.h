#pragma once
#include <cstddef>
#include <optional>
#include <stdexcept>
#include <string>
#include <type_traits>

#include <nlohmann/json.hpp>

#include "foundation/core/Log.h"

namespace Kestrel::Core {

// Records to and from JSON text. A record type gives to_json/from_json over ordered_json (found by
// argument lookup), writing its members in declaration order; from_json uses Read so that absent keys
// keep their defaults and unknown keys are ignored.
class JsonUtil {
public:
    using Json = nlohmann::ordered_json;

    // Compact unless prettyPrint and not isforceFormatNone. Throws std::runtime_error when the writer fails.
    template <class T>
    static std::string ToJson(const T& obj, bool prettyPrint = false, const std::string& fileName = "",
                              bool isforceFormatNone = false) {
        try {
            Json j = obj;
            return j.dump(prettyPrint && !isforceFormatNone ? 2 : -1);
        } catch (const std::exception& e) {
            throw std::runtime_error("[" + fileName + "]--对象转成json字符串 异常--" + e.what());
        }
    }
    template <class T>
    static std::string ToJson(const T* obj, bool prettyPrint = false, const std::string& fileName = "",
                              bool isforceFormatNone = false) {
        if (!obj) return NullObject();
        return ToJson(*obj, prettyPrint, fileName, isforceFormatNone);
    }
    static std::string ToJson(std::nullptr_t, bool = false, const std::string& = "", bool = false) {
        return NullObject();
    }

    // None (and a log line) on empty text or any parse or type failure; never throws.
    template <class T>
    static std::optional<T> FromJson(const std::string& json, const std::string& fileName = "") {
        if (json.empty()) {
            Log::w("--------JsonUtil.FormJson json string is NULL--------");
            return std::nullopt;
        }
        try {
            return Json::parse(json).template get<T>();
        } catch (const std::exception& e) {
            Log::i(fileName + "-----json字符串序列化为对象 异常-----" + e.what());
            return std::nullopt;
        }
    }

    // For from_json: a record is read from an object only.
    static void RequireObject(const Json& j) {
        if (!j.is_object()) throw std::invalid_argument("a record must be a JSON object, not " + std::string(j.type_name()));
    }

    // For from_json: absent key keeps the default; present with the wrong type throws; null clears a nullable.
    template <class T>
    static void Read(const Json& j, const char* key, T& member) {
        auto it = j.find(key);
        if (it == j.end()) return;
        if constexpr (IsOptional<T>::value) {
            if (it->is_null()) member.reset();
            else member = it->template get<typename T::value_type>();
        } else {
            member = it->template get<T>();
        }
    }

    // For to_json: a nullable member written as null or its value.
    template <class T>
    static Json Nullable(const std::optional<T>& value) {
        return value ? Json(*value) : Json(nullptr);
    }

private:
    template <class T>
    struct IsOptional : std::false_type {};
    template <class T>
    struct IsOptional<std::optional<T>> : std::true_type {};

    static std::string NullObject() {
        Log::w("--------JsonUtil.ToJson object is NULL--------");
        return {};
    }
};

}  // namespace Kestrel::Core
