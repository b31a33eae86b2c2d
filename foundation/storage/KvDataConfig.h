#pragma once
#include <string>

#include "foundation/storage/KvDataSaveType.h"

namespace Kestrel::Core {

// Where the key/value store keeps its values. Reset to the defaults when a player is torn down.
class KvDataConfig {
public:
    static KvDataSaveType saveType;
    // Folder of the file back end; empty means not configured.
    static std::string fileSavePath;
};

}  // namespace Kestrel::Core
