#pragma once
#include <map>
#include <string>

#include "engine/core/PerRun.h"

#include "foundation/assets/ABConfig.h"
#include "foundation/assets/AssetRequestEnum.h"

namespace Kestrel::Asset {

// The loader's settings and its bundle map.
class AssetConfig {
public:
    static inline engine::PerRun<AssetRequestEnum> requestType{AssetRequestEnum::Builtin};
    static inline engine::PerRun<std::string> cdnUrl_AppRemote;
    static inline engine::PerRun<bool> ShowLog{false};
    static inline engine::PerRun<std::map<std::string, ABConfig>> ABNameMap;

    // Rebuilds the map from the built-in text "abmd5" ("<name>_<md5>,..."); stays empty without it.
    static void Parse();
    static void Parse(const std::string& text);
    // Unknown names are added as {name, "", name}: a bundle missing from the list is a file of its name.
    static ABConfig GetAbConfig(const std::string& name);
};

}  // namespace Kestrel::Asset
