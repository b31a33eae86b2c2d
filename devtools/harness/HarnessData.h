#pragma once
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

// The harnesses' developer test data (built-in resource "Dev/HarnessData"): made-up identities,
// player ids and tokens, kept out of the code.
struct HarnessData {
    struct Identity {
        std::string name, idNumber, ai;
    };
    std::string cosPlayerId;
    std::vector<Identity> authCases;
    std::vector<std::string> authQueryAis;
    std::string authLoginAi, authLoginPi;
    std::string fixedName, fixedIdNumber, fixedPi;

    // Empty fields when the resource is missing or damaged (with a warning for damage).
    static const HarnessData& Get();
};

void from_json(const nlohmann::json& j, HarnessData::Identity& i);
void from_json(const nlohmann::json& j, HarnessData& d);
