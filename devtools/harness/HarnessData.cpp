/*
 * Turns the harness JSON into one shared, read-only record. Absent keys become empty strings or
 * lists, so a partial resource still loads.
 */
#include "devtools/harness/HarnessData.h"

#include "foundation/core/ConfigRecord.h"

void from_json(const nlohmann::json& j, HarnessData::Identity& i) {
    i.name = j.value("name", "");
    i.idNumber = j.value("idNumber", "");
    i.ai = j.value("ai", "");
}

void from_json(const nlohmann::json& j, HarnessData& d) {
    d.cosPlayerId = j.value("cosPlayerId", "");
    // Each element is converted by the Identity overload above. The default covers a missing key
    // only; a value of the wrong type throws.
    d.authCases = j.value("authCases", std::vector<HarnessData::Identity>{});
    d.authQueryAis = j.value("authQueryAis", std::vector<std::string>{});
    d.authLoginAi = j.value("authLoginAi", "");
    d.authLoginPi = j.value("authLoginPi", "");
    d.fixedName = j.value("fixedName", "");
    d.fixedIdNumber = j.value("fixedIdNumber", "");
    d.fixedPi = j.value("fixedPi", "");
}

const HarnessData& HarnessData::Get() {
    // Read once a run, so a test's override of the resource is seen.
    static Kestrel::Core::ConfigRecord<HarnessData> record;
    static const HarnessData none;
    const HarnessData* data = record.Get([] { return std::optional<std::string>("Dev/HarnessData"); });
    // The static empty record keeps the returned reference valid when nothing was loaded.
    return data ? *data : none;
}
