#include "foundation/core/ZipHelper.h"

#include "engine/core/MainThreadQueue.h"

namespace K_SDK {

void ZipHelper::AsyncUnZip(const std::string&, const std::string&, UnZipCallBack callBack, const std::string&) {
    if (!callBack) return;
    engine::MainThreadQueue::Enqueue([callBack] { callBack(false, "unzip is not available in this build"); });
}

}  // namespace K_SDK
