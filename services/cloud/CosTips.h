#pragma once
#include <string>

#include "foundation/core/Singleton.h"

// The native loading texts of a transfer: the step followed by ".连接服务器".
class CosTips : public Kestrel::Core::Singleton<CosTips> {
public:
    void ShowLoading(const std::string& step, bool showLoading);
    void HideLoading();
};
