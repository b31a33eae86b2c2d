#include "foundation/assets/AssetRequest_WebGL.h"

#include "foundation/assets/AssetUtility.h"

namespace Kestrel::Asset {

void AssetRequest_WebGL::LoadAB() {
    if (AssetUtility::IsPlainFileName(realName)) {
        MarkStart();
        abRequest = engine::AssetBundle::LoadFromFileAsync(AssetUtility::GetAbPath(realName));
    }
    StartPoll(abRequest);
}

}  // namespace Kestrel::Asset
