#include "engine/core/SystemInfo.h"

#include "engine/core/Player.h"

namespace engine {

namespace {
const char* const kDesktopModel = "PC";
std::string& Model() {
    static std::string model = kDesktopModel;
    return model;
}
const bool kResetRegistered = (Player::AddStaticReset([] { Model() = kDesktopModel; }), true);
}  // namespace

const std::string& SystemInfo::deviceModel() { return Model(); }
void SystemInfo::SetDeviceModel(std::string model) { Model() = std::move(model); }

}  // namespace engine
