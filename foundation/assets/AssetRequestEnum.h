#pragma once

namespace Kestrel::Asset {

// Where bundles come from.
enum class AssetRequestEnum { Builtin = 0, Remote = 1, Webgl = 2, Webgl_douyin = 3, Webgl_weixin = 4 };

}  // namespace Kestrel::Asset
