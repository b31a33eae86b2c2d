#pragma once
#include <optional>
#include <string>
#include <vector>

// The real-name settings reply: {"data":[{"name","appID","secretKey","bizId"}, ...]}.
namespace AuthenticationCfg {

struct DataItem {
    std::string name;
    std::string appID;
    std::string secretKey;
    std::string bizId;
};

struct RootName {
    std::vector<DataItem> data;

    // The first item named name.
    const DataItem* GetByName(const std::string& name) const;
    // None when the text is not a settings reply.
    static std::optional<RootName> Parse(const std::string& text);
};

}  // namespace AuthenticationCfg
