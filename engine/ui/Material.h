#pragma once
#include <cstdint>
#include <map>
#include <memory>
#include <string>

#include "engine/assets/Asset.h"
#include "engine/core/Math.h"

namespace engine {

// How a graphic is drawn, with named float and vector properties that scripts and tweens set.
// The renderer has no shaders: it knows the effects below by their shader names and reads their
// properties; any other shader draws the graphic plainly. Materials are shared by every graphic
// that holds them, as assets are.
class Material : public DataAsset {
public:
    // A darkened box with a circular hole: "_Center" (vector, local x and y) and "_Silder" (radius).
    static constexpr const char* kHoleMask = "UI/HoleMask";
    // A heat haze: "_DistortionScrollX", "_DistortionScrollY" and "_DistortionPower" (a share of the box).
    static constexpr const char* kDistortion = "UI/Distortion";
    // Drawn only inside the world rectangle "_MinX", "_MinY", "_MaxX", "_MaxY".
    static constexpr const char* kParticleClip = "UI/ParticleClip";

    Material() { kind = "material"; }
    explicit Material(std::string shaderName) : Material() { shader = std::move(shaderName); }

    std::string shader;

    bool HasProperty(const std::string& property) const;
    // 0 (or a zero vector) when the material has no such property.
    float GetFloat(const std::string& property) const;
    void SetFloat(const std::string& property, float value);
    Vector4 GetVector(const std::string& property) const;
    void SetVector(const std::string& property, Vector4 value);
    // Changes with every property set; never the same for two materials.
    uint64_t revision() const { return m_revision; }

    const char* typeName() const override { return "Material"; }

    // {"shader": name, "floats": {name: number}, "vectors": {name: [x, y, z, w]}}; null, with the
    // reason, when the data has another shape.
    static std::shared_ptr<Material> FromJson(const nlohmann::ordered_json& data, std::string& error);

private:
    std::map<std::string, float> m_floats;
    std::map<std::string, Vector4> m_vectors;
    uint64_t m_revision = NextRevision();
    static uint64_t NextRevision();
};

}  // namespace engine
