#pragma once
#include <string>

namespace engine {

// Facts about the device the app runs on.
class SystemInfo {
public:
    // The device's model name, as the platform reports it ("PC" on a desktop).
    static const std::string& deviceModel();
    static void SetDeviceModel(std::string model);
};

}  // namespace engine
