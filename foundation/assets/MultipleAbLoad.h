#pragma once
#include <memory>
#include <string>
#include <vector>

#include "foundation/assets/AssetRequestBase.h"

namespace Kestrel::Asset {

// Loads a list of bundles; onComplete runs once all requested entries finished, loaded or failed.
class MultipleAbLoad : public std::enable_shared_from_this<MultipleAbLoad> {
public:
    std::vector<std::string> abNames;
    AssetCallback onComplete;
    AssetCallback onFiald;
    bool isShowLoad = false;
    int loadCout = 0;

    void Load();

private:
    void Count();
    void Fail();
    int m_requested = 0;
};

}  // namespace Kestrel::Asset
