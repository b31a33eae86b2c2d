#pragma once
#include <string>

namespace engine {

// Named ints, floats and strings kept in "prefs.json" in the data folder.
// Each change rewrites the file whole; a damaged file is kept aside and the store starts empty.
class PlayerPrefs {
public:
    static int GetInt(const std::string& key, int defaultValue = 0);
    static void SetInt(const std::string& key, int value);
    static float GetFloat(const std::string& key, float defaultValue = 0);
    static void SetFloat(const std::string& key, float value);
    static std::string GetString(const std::string& key, const std::string& defaultValue = {});
    static void SetString(const std::string& key, const std::string& value);
    static bool HasKey(const std::string& key);
    static void DeleteKey(const std::string& key);
    static void DeleteAll();
    static void Save();
    // Forgets the loaded copy; the next call reads the file again.
    static void Reload();
    static std::string FilePath();
};

}  // namespace engine
