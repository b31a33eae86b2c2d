#pragma once
#include "devtools/panel/DevelopeButtonRegister.h"

// The root page's entries: the two play-time labels and the log viewer's button.
class DevBase_Main : public DevelopeButtonRegister {
public:
    void Init() override;
    std::string foldRoot() const override { return ""; }
    int index() const override { return -999; }

    static std::string TotalTimeText(int64_t seconds);
    static std::string RunTimeText(double seconds);
};
