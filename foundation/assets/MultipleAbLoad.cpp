/*
 * Requests each named bundle and counts the answers; a failure reports itself first and then
 * counts like a success, so one bad bundle cannot hold up the end.
 */
#include "foundation/assets/MultipleAbLoad.h"

#include "foundation/assets/Asset.h"

namespace Kestrel::Asset {

void MultipleAbLoad::Load() {
    // Empty entries are never requested, so they must not count towards the end either.
    m_requested = 0;
    // A bool adds 0 or 1: "a", "", "b" gives 2.
    for (const auto& name : abNames) m_requested += !name.empty();
    if (m_requested == 0) {
        AssetCallback done = std::move(onComplete);
        onComplete = nullptr;
        if (done) done();
        return;
    }
    // The callbacks share ownership, keeping this object alive until they are released; it must
    // already be owned by a shared_ptr.
    auto self = shared_from_this();
    // Copied, because a callback may change abNames during the loop.
    auto names = abNames;
    for (const auto& name : names) {
        if (name.empty()) continue;
        Asset::LoadABAsync(name, isShowLoad, [self] { self->Count(); }, [self] { self->Fail(); });
    }
}

void MultipleAbLoad::Count() {
    loadCout += 1;
    if (loadCout != m_requested) return;
    AssetCallback done = std::move(onComplete);
    onComplete = nullptr;
    if (done) done();
}

void MultipleAbLoad::Fail() {
    // Moved out and cleared, so only the first failure is reported.
    AssetCallback failed = std::move(onFiald);
    onFiald = nullptr;
    if (failed) failed();
    Count();
}

}  // namespace Kestrel::Asset
