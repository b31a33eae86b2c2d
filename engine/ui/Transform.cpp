/*
 * Holds a node's local position, z rotation and scale and works out world values by walking up the
 * parents. Local setters ignore equal values and otherwise mark the change through Touch; world
 * setters convert to local values and go through them. LocalToWorldMatrix keeps its result for as
 * long as ui_marks::MatrixGeneration stays the same.
 */
#include "engine/ui/Transform.h"

#include <cmath>

namespace engine {

Transform* Transform::Of(const GameObject* object) {
    // The transform is added first by everything that builds UI objects.
    return object ? object->ComponentOfKind<Transform>(ui_kind::kTransform) : nullptr;
}

void Transform::OnDestroying() { Touch(ui_marks::kStructure); }

void Transform::SetLocalPosition(Vector3 position) {
    if (position == m_localPosition) return;
    m_localPosition = position;
    Touch(ui_marks::kMove);
}

void Transform::SetLocalScale(Vector3 scale) {
    if (scale == m_localScale) return;
    m_localScale = scale;
    Touch(ui_marks::kMove);
}

void Transform::SetLocalRotationZ(float degrees) {
    if (degrees == m_rotationZ) return;
    m_rotationZ = degrees;
    Touch(ui_marks::kMove);
}

// Null at a scene root, which is what ends the upward walks in this file.
Transform* Transform::parent() const { return Of(gameObject()->parent()); }

Transform* Transform::GetChild(size_t index) const { return Of(gameObject()->GetChild(index)); }

// Each part names a child of the node found before it: "a/b" takes a, then b below a. An empty
// path gives this transform, a missing part null.
Transform* Transform::Find(std::string_view path) const {
    const GameObject* node = gameObject();
    while (node && !path.empty()) {
        size_t slash = path.find('/');
        std::string_view part = path.substr(0, slash);
        node = node->FindChild(part);
        path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
    }
    return node ? Of(node) : nullptr;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    // World values must be read before the parent changes, as they depend on the old chain.
    Vector3 world = position();
    float worldRotation = 0;
    for (const Transform* t = this; t; t = t->parent()) worldRotation += t->m_rotationZ;
    Vector3 scale = lossyScale();
    gameObject()->SetParent(newParent ? newParent->gameObject() : nullptr);
    if (!worldPositionStays) return;
    float parentRotation = 0;
    for (const Transform* t = parent(); t; t = t->parent()) parentRotation += t->m_rotationZ;
    // A world rotation of 50 under a parent at 20 becomes a local 30.
    SetLocalRotationZ(worldRotation - parentRotation);
    Vector3 parentScale = parent() ? parent()->lossyScale() : Vector3::one();
    // A parent scale of zero cannot be divided out, so the world scale is used as it is.
    auto ratio = [](float a, float b) { return b != 0 ? a / b : a; };
    SetLocalScale({ratio(scale.x, parentScale.x), ratio(scale.y, parentScale.y), ratio(scale.z, parentScale.z)});
    SetPosition(world);
}

Matrix2D Transform::LocalToParentMatrix() const {
    // Asks the virtual method instead of the field, so a subclass that computes its position is
    // respected.
    Vector3 p = localPosition();
    return Matrix2D::TRS({p.x, p.y}, m_rotationZ, {m_localScale.x, m_localScale.y});
}

Matrix2D Transform::LocalToWorldMatrix() const {
    const uint64_t generation = ui_marks::MatrixGeneration();
    if (m_worldGeneration == generation) return m_world;
    Matrix2D m = LocalToParentMatrix();
    // The parent's matrix stands on the left because a point goes through the local matrix first.
    if (const Transform* up = parent()) m = up->LocalToWorldMatrix() * m;
    m_world = m;
    m_worldGeneration = generation;
    return m;
}

Vector3 Transform::position() const {
    Vector2 p = LocalToWorldMatrix().MultiplyPoint({0, 0});
    float z = 0;
    // The 2D matrix carries no z, so depths are simply added up, untouched by scale.
    for (const Transform* t = this; t; t = t->parent()) z += t->localPosition().z;
    return {p.x, p.y, z};
}

// The reverse of position(): x and y go through the parent's inverse matrix, z loses the parent's
// summed depth.
void Transform::SetPosition(Vector3 world) {
    Transform* p = parent();
    Vector2 local = p ? p->InverseTransformPoint({world.x, world.y}) : Vector2{world.x, world.y};
    float parentZ = p ? p->position().z : 0;
    SetLocalPosition({local.x, local.y, world.z - parentZ});
}

Vector2 Transform::InverseTransformPoint(Vector2 world) const {
    Matrix2D inverse;
    // A collapsed matrix has no inverse; the point then comes back unchanged and the caller gets
    // no sign of it.
    if (!LocalToWorldMatrix().Inverse(inverse)) return world;
    return inverse.MultiplyPoint(world);
}

// Multiplies scales axis by axis up the chain; rotation plays no part.
Vector3 Transform::lossyScale() const {
    Vector3 s = m_localScale;
    for (const Transform* t = parent(); t; t = t->parent()) {
        Vector3 ps = t->m_localScale;
        s = {s.x * ps.x, s.y * ps.y, s.z * ps.z};
    }
    return s;
}

}  // namespace engine
