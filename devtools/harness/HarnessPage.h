#pragma once
#include "devtools/panel/DevelopeButtonRegister.h"

// The developer panel's page of harnesses: each one's buttons and its last message.
class HarnessPage : public DevelopeButtonRegister {
public:
    void Init() override;
    std::string foldRoot() const override { return "测试"; }
    int index() const override { return 0; }
};
