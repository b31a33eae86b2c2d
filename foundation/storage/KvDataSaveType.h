#pragma once

namespace Kestrel::Core {

// Back ends of the key/value store, as flags. Default and File both mean the file back end.
enum class KvDataSaveType : int {
    Default = 1,
    Preferences = 2,
    Sql = 4,
    File = 8,
};

constexpr KvDataSaveType operator|(KvDataSaveType a, KvDataSaveType b) {
    return static_cast<KvDataSaveType>(static_cast<int>(a) | static_cast<int>(b));
}

constexpr bool HasFlag(KvDataSaveType set, KvDataSaveType flag) {
    return (static_cast<int>(set) & static_cast<int>(flag)) != 0;
}

}  // namespace Kestrel::Core
