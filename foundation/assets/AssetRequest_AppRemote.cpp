#include "foundation/assets/AssetRequest_AppRemote.h"

#include "foundation/assets/AssetUtility.h"

namespace Kestrel::Asset {

void AssetRequest_AppRemote::LoadAB() {
    if (AssetUtility::IsPlainFileName(realName)) {
        MarkStart();
        abRequest = engine::AssetBundle::LoadFromFileAsync(AssetUtility::GetAbPath(realName));
    }
    StartPoll(abRequest);
}

}  // namespace Kestrel::Asset
