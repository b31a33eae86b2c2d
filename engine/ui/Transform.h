#pragma once
#include <string_view>

#include "engine/core/ChangeMarks.h"
#include "engine/core/Component.h"
#include "engine/core/Math.h"
#include "engine/ui/Matrix2D.h"

namespace engine {

// Placement of a node relative to its parent. World space is the canvas's screen space, in pixels.
class Transform : public Component {
public:
    Transform() { m_uiKind = ui_kind::kTransform; }

    // The node's transform (null when it has none).
    static Transform* Of(const GameObject* object);

    Transform* parent() const;
    size_t childCount() const { return gameObject()->childCount(); }
    Transform* GetChild(size_t index) const;
    // A descendant by "Child/Grandchild" path, inactive ones included.
    Transform* Find(std::string_view path) const;
    void SetParent(Transform* parent, bool worldPositionStays = true);
    void SetAsLastSibling() { gameObject()->SetAsLastSibling(); }
    void SetAsFirstSibling() { gameObject()->SetAsFirstSibling(); }
    void SetSiblingIndex(size_t index) { gameObject()->SetSiblingIndex(index); }
    size_t GetSiblingIndex() const { return gameObject()->GetSiblingIndex(); }

    virtual Vector3 localPosition() const { return m_localPosition; }
    virtual void SetLocalPosition(Vector3 position);
    Vector3 localScale() const { return m_localScale; }
    void SetLocalScale(Vector3 scale);
    // Rotation about z in degrees; the canvas is flat, so x and y rotations are not kept.
    float localRotationZ() const { return m_rotationZ; }
    void SetLocalRotationZ(float degrees);
    Vector3 localEulerAngles() const { return {0, 0, m_rotationZ}; }

    virtual Matrix2D LocalToParentMatrix() const;
    // Kept until a change mark (any box moved, resized or reparented).
    Matrix2D LocalToWorldMatrix() const;
    Vector3 position() const;
    void SetPosition(Vector3 world);
    Vector2 TransformPoint(Vector2 local) const { return LocalToWorldMatrix().MultiplyPoint(local); }
    // The point unchanged when the node's scale is zero (no inverse exists).
    Vector2 InverseTransformPoint(Vector2 world) const;
    Vector3 lossyScale() const;

protected:
    // Marks the node changed (kMove or kSize) for the canvases above it.
    void Touch(unsigned what) const { ui_marks::Changed(gameObject(), what); }

    Vector3 m_localPosition;
    Vector3 m_localScale{1, 1, 1};
    float m_rotationZ = 0;

private:
    void OnDestroying() override;

    mutable Matrix2D m_world;
    mutable uint64_t m_worldGeneration = 0;
};

}  // namespace engine
