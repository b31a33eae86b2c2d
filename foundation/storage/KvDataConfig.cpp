/*
 * Registers, while statics are initialised, a reset that puts the save type back to Default and
 * empties the file back end's folder.
 */
#include "foundation/storage/KvDataConfig.h"

#include "engine/core/Player.h"

namespace Kestrel::Core {

KvDataSaveType KvDataConfig::saveType = KvDataSaveType::Default;
std::string KvDataConfig::fileSavePath;

namespace {
const bool kResetRegistered = [] {
    engine::Player::AddStaticReset([] {
        KvDataConfig::saveType = KvDataSaveType::Default;
        KvDataConfig::fileSavePath.clear();
    });
    return true;
}();
}  // namespace

}  // namespace Kestrel::Core
