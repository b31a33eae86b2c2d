#pragma once

namespace engine {

// Registers the decoders of the kinds the engine reads itself: "text", "texture", "sprite",
// "audio", "font" and "data". Kinds someone registered already are left alone. Decoders run on
// the bundle loader's worker thread, so they touch no shared state.
void RegisterBuiltinDecoders();

}  // namespace engine
