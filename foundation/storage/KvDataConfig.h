#pragma once
#include <string>

#include "engine/core/PerRun.h"

#include "foundation/storage/KvDataSaveType.h"

namespace Kestrel::Core {

// Where the key/value store keeps its values, for one run.
class KvDataConfig {
public:
    static inline engine::PerRun<KvDataSaveType> saveType{KvDataSaveType::Default};
    // Folder of the file back end; empty means not configured.
    static inline engine::PerRun<std::string> fileSavePath;
};

}  // namespace Kestrel::Core
