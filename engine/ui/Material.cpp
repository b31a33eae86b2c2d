/*
 * Keeps a material's properties in two maps, floats and vectors, looked up by name. Every set also
 * takes a fresh number from one counter shared by all materials, so comparing revisions shows a
 * change. FromJson fills a new material through the same setters and stops at the first bad entry,
 * so the caller gets a complete material or null.
 */
#include "engine/ui/Material.h"

#include <atomic>
#include <cmath>

namespace engine {

// Tells an unset property from one set to zero, which the getters answer alike.
bool Material::HasProperty(const std::string& property) const {
    return m_floats.count(property) != 0 || m_vectors.count(property) != 0;
}

float Material::GetFloat(const std::string& property) const {
    auto it = m_floats.find(property);
    return it == m_floats.end() ? 0.f : it->second;
}

void Material::SetFloat(const std::string& property, float value) {
    m_floats[property] = value;
    // Setting an equal value still takes a new revision.
    m_revision = NextRevision();
}

Vector4 Material::GetVector(const std::string& property) const {
    auto it = m_vectors.find(property);
    return it == m_vectors.end() ? Vector4{} : it->second;
}

void Material::SetVector(const std::string& property, Vector4 value) {
    m_vectors[property] = value;
    m_revision = NextRevision();
}

uint64_t Material::NextRevision() {
    // Counting starts at 1, so 0 is never handed out here. Relaxed order is enough because the
    // numbers need only be unique; they order no other memory.
    static std::atomic<uint64_t> next{1};
    return next.fetch_add(1, std::memory_order_relaxed);
}

std::shared_ptr<Material> Material::FromJson(const nlohmann::ordered_json& data, std::string& error) {
    // The type test comes first because get<double> throws on a string.
    auto finite = [](const nlohmann::ordered_json& v) { return v.is_number() && std::isfinite(v.get<double>()); };
    if (!data.is_object()) {
        error = "a material is a JSON object";
        return nullptr;
    }
    auto material = std::make_shared<Material>();
    material->data = data;
    // Each key is optional: {} gives a material with an empty shader name and no properties.
    if (auto it = data.find("shader"); it != data.end()) {
        if (!it->is_string()) {
            error = "material \"shader\" is not a text";
            return nullptr;
        }
        material->shader = it->get<std::string>();
    }
    if (auto it = data.find("floats"); it != data.end()) {
        if (!it->is_object()) {
            error = "material \"floats\" is not an object";
            return nullptr;
        }
        for (const auto& [name, value] : it->items()) {
            if (!finite(value)) {
                error = "material float '" + name + "' is not a finite number";
                return nullptr;
            }
            material->SetFloat(name, value.get<float>());
        }
    }
    if (auto it = data.find("vectors"); it != data.end()) {
        if (!it->is_object()) {
            error = "material \"vectors\" is not an object";
            return nullptr;
        }
        for (const auto& [name, value] : it->items()) {
            // The size limit also keeps the loop below inside v[4].
            if (!value.is_array() || value.size() > 4) {
                error = "material vector '" + name + "' is not a list of up to four numbers";
                return nullptr;
            }
            // Missing components stay 0: [3, 5] is stored as (3, 5, 0, 0).
            float v[4] = {0, 0, 0, 0};
            for (size_t i = 0; i < value.size(); ++i) {
                if (!finite(value[i])) {
                    error = "material vector '" + name + "' is not a list of up to four numbers";
                    return nullptr;
                }
                v[i] = value[i].get<float>();
            }
            material->SetVector(name, {v[0], v[1], v[2], v[3]});
        }
    }
    return material;
}

}  // namespace engine
