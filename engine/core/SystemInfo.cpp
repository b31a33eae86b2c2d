/*
 * Holds a device model string that reads "PC" until the setter replaces it; the getter returns a
 * reference to that same string.
 */
#include "engine/core/SystemInfo.h"

#include "engine/core/PerRun.h"

namespace engine {

namespace {
const char* const kDesktopModel = "PC";
std::string& Model() {
    static PerRun<std::string> model{std::string(kDesktopModel)};
    return *model;
}
}  // namespace

const std::string& SystemInfo::deviceModel() { return Model(); }
void SystemInfo::SetDeviceModel(std::string model) { Model() = std::move(model); }

}  // namespace engine
