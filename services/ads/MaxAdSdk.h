#pragma once
#include <memory>

#include "services/ads/AdBase.h"

// The wrapper of the one live network.
class MaxAdSdk : public AdBase {
public:
    static std::shared_ptr<MaxAdSdk> Create(ADTYPE adType) { return AdBase::CreateObj<MaxAdSdk>(adType); }
    void Init() override;
};
