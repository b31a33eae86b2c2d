#pragma once
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

// A network time for the key exchange. The Hong Kong region asks the store's timestamp service and
// the maker's Hong Kong endpoint, any other region the maker's mainland endpoint; the first answer
// wins. A winner that comes 10 s or more after the start restarts the request once. Main thread.
class CosTime {
public:
    using CallBack = std::function<void(int64_t)>;  // 0 when no source answered

    static void Get(const std::string& region, CallBack callBack);

    // The first 10 characters as Unix seconds; none when shorter or not a number.
    static std::optional<int64_t> ParseSeconds(const std::string& text);
    // The store's plain text, or the maker's JSON {"time":"..."}.
    static std::optional<int64_t> ParseStore(const std::string& body);
    static std::optional<int64_t> ParseMaker(const std::string& body);

    static constexpr double kLateSeconds = 10.0;

private:
    struct Round;
    static void Start(const std::shared_ptr<Round>& round);
};
