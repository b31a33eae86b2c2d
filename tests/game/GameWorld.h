#pragma once
#include <string>

#include "game/ui/WindowManager.h"
#include "game/ui/WindowName.h"
#include "tests/foundation/KestrelWorld.h"

namespace testing_support {

// A world that runs the app's real start-up over the bundles the build packed.
class GameWorld : public KestrelWorld {
protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the first scene and steps until the title screen is open; false if it never opens.
    bool StartGame(uint64_t maxFrames = 3000);
    // Steps (pausing briefly for background loads) until cond holds.
    bool WaitFor(const std::function<bool()>& cond, uint64_t maxFrames = 3000);

    template <class T = WindowBase>
    T* Window(WindowName name) {
        return WindowManager::Instance()->GetWindow<T>(name);
    }
    // The window exists and is shown.
    bool IsOpen(WindowName name);
    // The settings file's bytes ("" when it is missing).
    std::string SettingFile() const;
    std::string DataFile(const std::string& name) const;
    bool DataFileExists(const std::string& name) const;
    void WriteDataFile(const std::string& name, const std::string& text) const;
    // A settings file as the game writes it: BOM, then the keys and values.
    static std::string SettingText(const std::string& keysAndValuesJson);
};

}  // namespace testing_support
