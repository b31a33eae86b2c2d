#include "services/cloud/CosMgr.h"

#include "engine/core/Debug.h"

bool CosMgr::isInit() { return false; }

void CosMgr::PutUser() {
    if (!isInit()) engine::Debug::Log("Cos 还未 初始化!");
}

void CosMgr::GetUser(std::function<void(const CosRet&)>) {
    if (!isInit()) engine::Debug::Log("Cos 还未 初始化!");
}
