#pragma once
#include <functional>

#include "services/cloud/CosRet.h"

// The cloud save's entry. Stand-in: only the user-record calls of the real-name flow, which stop at
// the initialisation check (nothing initialises the cloud save yet).
class CosMgr {
public:
    static bool isInit();
    // Uploads the user record once initialised.
    static void PutUser();
    // Downloads the user record once initialised; getAction gets the result.
    static void GetUser(std::function<void(const CosRet&)> getAction);
};
