#pragma once

#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace engine {

// Registers the decoders of the kinds the engine reads itself: "text", "texture", "sprite",
// "audio", "font" and "data". Kinds someone registered already are left alone. Decoders run at
// an asset's first request; they touch no shared state, so tools may run them on any thread.
void RegisterBuiltinDecoders();

// "texture" and "sprite": kinds whose stored bytes are a picture.
bool IsPictureKind(std::string_view kind);
// What a bundle load checks of a picture it leaves undecoded: a PNG header of a size in range, and
// for a sprite a rect inside it. The error names what is wrong.
bool CheckPicture(std::string_view kind, std::string_view bytes, const nlohmann::ordered_json& entry, std::string& error);

}  // namespace engine
