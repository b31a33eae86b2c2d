/*
 * Scrolls a content box inside a view by changing the content's anchoredPosition. UpdateBounds
 * measures both boxes in the view's own space, and CalculateOffset reads those stored bounds, so
 * they must be refreshed before it is asked. OnBeginDrag records where pointer and content
 * started, OnDrag places the content from that record, and OnEndDrag leaves the velocity for
 * LateUpdate to use up. LateUpdate lays the content out if needed, applies spring or inertia,
 * samples the drag speed and then reports changes through onValueChanged.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>
#include <limits>

#include "engine/core/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

namespace {
// Lets one loop body serve both axes: 0 is x, anything else is y.
float& At(Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }
float At(const Vector2& v, int axis) { return axis == 0 ? v.x : v.y; }

// How far content goes when pulled past its edge: less and less the further it is pulled.
float RubberDelta(float overStretching, float viewSize) {
    // A view without size would divide by zero below.
    if (viewSize <= 0) return 0;
    float sign = overStretching < 0 ? -1.f : 1.f;
    // The result nears viewSize but does not reach it. With a view of 100, a pull of 100 gives (1
    // - 1 / 1.55) * 100, about 35.5.
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * sign;
}

// One step of a critically damped spring towards target. The velocity is read and written back, so
// the caller must keep it between frames for a smooth motion.
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // Keeps omega finite when the smoothing time is zero.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float exp = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float originalTo = target;
    target = current - change;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * exp;
    float output = target + (change + temp) * exp;
    // True when the step passed the target or there was no distance to go; the value then lands
    // exactly on the target and the velocity becomes 0, so it does not swing back and forth.
    if ((originalTo - current > 0) == (output > originalTo)) {
        output = originalTo;
        velocity = dt > 0 ? (output - originalTo) / dt : 0;
    }
    return output;
}
}  // namespace

// Can be null when neither a viewport nor an own box exists, so callers check it.
RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return RectTransform::Of(gameObject());
}

// Takes the content's corners through world space into the view's space, so scale and rotation
// between the two are accounted for. The result is the upright box around the four corners.
ScrollRect::Bounds ScrollRect::ContentBounds() const {
    RectTransform* view = viewRect();
    RectTransform* c = content.get();
    if (!view || !c) return {};
    Vector3 corners[4];
    c->GetWorldCorners(corners);
    Bounds b;
    for (int i = 0; i < 4; ++i) {
        Vector2 p = view->InverseTransformPoint(corners[i].xy());
        // The first corner seeds both ends; starting from zero would stretch the box to the view's
        // origin.
        if (i == 0) {
            b.min = b.max = p;
        } else {
            b.min = {std::min(b.min.x, p.x), std::min(b.min.y, p.y)};
            b.max = {std::max(b.max.x, p.x), std::max(b.max.y, p.y)};
        }
    }
    return b;
}

// Must run again after the content or view moves or resizes, since the stored bounds do not follow
// by themselves.
void ScrollRect::UpdateBounds() {
    RectTransform* view = viewRect();
    if (!view) return;
    Rect r = view->rect();
    m_viewBounds = {{r.x, r.y}, {r.x + r.width, r.y + r.height}};
    m_contentBounds = ContentBounds();
    RectTransform* c = content.get();
    if (!c) return;
    // Content smaller than the view is treated as view-sized, placed by its pivot.
    Vector2 size = m_contentBounds.size();
    Vector2 center = (m_contentBounds.min + m_contentBounds.max) / 2;
    Vector2 excess = m_viewBounds.size() - size;
    Vector2 pivot = c->pivot();
    for (int axis = 0; axis < 2; ++axis)
        if (At(excess, axis) > 0) {
            // Grows the box around its pivot. View 0..100, content 0..60, pivot 0: the excess is
            // 40, the center goes from 30 to 50 and the box becomes 0..100, with the left edge in
            // place.
            At(center, axis) -= At(excess, axis) * (At(pivot, axis) - 0.5f);
            At(size, axis) = At(m_viewBounds.size(), axis);
        }
    m_contentBounds = {center - size / 2, center + size / 2};
}

// The correction that brings the content back over the view after a move by delta; zero when no
// gap would show. UpdateBounds makes the content at least view-sized, so only one edge per axis
// can show a gap.
Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset;
    if (movementType == MovementType::Unrestricted) return offset;
    Vector2 min = m_contentBounds.min, max = m_contentBounds.max;
    if (horizontal) {
        min.x += delta.x;
        max.x += delta.x;
        // With view 0..100 and content 0..300, a delta of 20 puts min at 20 and the offset is -20.
        if (min.x > m_viewBounds.min.x)
            offset.x = m_viewBounds.min.x - min.x;
        else if (max.x < m_viewBounds.max.x)
            offset.x = m_viewBounds.max.x - max.x;
    }
    if (vertical) {
        min.y += delta.y;
        max.y += delta.y;
        if (max.y < m_viewBounds.max.y)
            offset.y = m_viewBounds.max.y - max.y;
        else if (min.y > m_viewBounds.min.y)
            offset.y = m_viewBounds.min.y - min.y;
    }
    return offset;
}

// A disabled axis keeps its present value. The bounds are refreshed after a real move, so later
// reads match the new place.
void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    Vector2 now = c->anchoredPosition();
    if (!horizontal) position.x = now.x;
    if (!vertical) position.y = now.y;
    if (position != now) {
        c->SetAnchoredPosition(position);
        UpdateBounds();
    }
}

void ScrollRect::OnInitializePotentialDrag(PointerEventData&) { m_velocity = {}; }

void ScrollRect::OnBeginDrag(PointerEventData& eventData) {
    RectTransform* view = viewRect();
    if (!isActiveAndEnabled() || !content || !view) return;
    UpdateBounds();
    // Without a local point there is nothing to measure from; m_dragging stays false and OnDrag
    // ignores the moves.
    if (!view->ScreenPointToLocalPoint(eventData.position, m_pointerStartLocal)) return;
    m_contentStartPosition = content->anchoredPosition();
    m_dragging = true;
}

void ScrollRect::OnDrag(PointerEventData& eventData) {
    RectTransform* view = viewRect();
    if (!m_dragging || !isActiveAndEnabled() || !content || !view) return;
    Vector2 local;
    if (!view->ScreenPointToLocalPoint(eventData.position, local)) return;
    UpdateBounds();
    // Measured from the start of the drag, not from the last event, so rounding and rubber
    // resistance do not add up from event to event.
    Vector2 position = m_contentStartPosition + (local - m_pointerStartLocal);
    // The bounds describe the content where it is now, so the wanted position is turned into a
    // move from there.
    Vector2 offset = CalculateOffset(position - content->anchoredPosition());
    position += offset;
    if (movementType == MovementType::Elastic) {
        // The offset has put the content at the edge; Elastic gives back part of the pull. Pulled
        // 50 past the edge of a view of 100, it ends about 21.6 past it.
        for (int axis = 0; axis < 2; ++axis)
            if (At(offset, axis) != 0) At(position, axis) -= RubberDelta(At(offset, axis), At(m_viewBounds.size(), axis));
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { m_dragging = false; }

void ScrollRect::OnDisable() {
    m_dragging = false;
    m_velocity = {};
}

// Drag events only set the position; speed, spring-back and notification are handled here, once
// per call.
void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    // The content is laid out again only when something under its canvas changed since the last frame.
    Canvas* canvas = Canvas::RootOf(c->gameObject());
    if (canvas) canvas->CheckUnmarkedChanges();
    // Without a root canvas, the global matrix generation serves as the change count.
    auto changes = [canvas] { return canvas ? canvas->changeCount() : ui_marks::MatrixGeneration(); };
    if (!m_hasPrev || m_seenCanvas.get() != canvas || m_seenChanges != changes()) {
        LayoutRebuilder::ForceRebuildLayoutImmediate(c);
        UpdateBounds();
    }
    float dt = static_cast<float>(Time::unscaledDeltaTime());
    // A zero move asks how far the content is out of bounds right now.
    Vector2 offset = CalculateOffset({0, 0});
    if (dt > 0 && !m_dragging && (offset != Vector2{} || m_velocity != Vector2{})) {
        Vector2 position = c->anchoredPosition();
        for (int axis = 0; axis < 2; ++axis) {
            if (movementType == MovementType::Elastic && At(offset, axis) != 0) {
                float speed = At(m_velocity, axis);
                // The spring starts with the current velocity, so a fling carries on past the edge
                // before it returns.
                At(position, axis) = SmoothDamp(At(c->anchoredPosition(), axis),
                                                At(c->anchoredPosition(), axis) + At(offset, axis), speed, elasticity, dt);
                // Speeds under one unit per second are cut to zero; otherwise the decay would go
                // on in ever smaller steps.
                if (std::fabs(speed) < 1) speed = 0;
                At(m_velocity, axis) = speed;
            } else if (inertia) {
                // Raising to dt makes the decay independent of frame rate. At 0.135, a speed of
                // 1000 is about 367 after half a second and 135 after a full one.
                At(m_velocity, axis) *= std::pow(decelerationRate, dt);
                if (std::fabs(At(m_velocity, axis)) < 1) At(m_velocity, axis) = 0;
                At(position, axis) += At(m_velocity, axis) * dt;
            } else {
                At(m_velocity, axis) = 0;
            }
        }
        if (movementType == MovementType::Clamped) {
            // Checks the place the content is about to take, before it is set, so it is not shown
            // past the edge.
            offset = CalculateOffset(position - c->anchoredPosition());
            position += offset;
        }
        SetContentAnchoredPosition(position);
    }
    if (m_dragging && inertia && dt > 0 && m_hasPrev) {
        Vector2 newVelocity = (c->anchoredPosition() - m_prevPosition) / dt;
        // Blends in the measured speed to even out jerky input. At dt 0.02 the weight is 0.2, so
        // 10 units moved from rest give 500 * 0.2 = 100; from dt 0.1 on the new speed replaces the
        // old.
        m_velocity = Vector2::Lerp(m_velocity, newVelocity, std::min(1.f, dt * 10));
    }
    if (!m_hasPrev || m_viewBounds != m_prevViewBounds || m_contentBounds != m_prevContentBounds ||
        c->anchoredPosition() != m_prevPosition) {
        // The first pass only records values. The previous values are stored after the event, so a
        // listener that sets the scroll position does not trigger another event by that alone.
        if (m_hasPrev) onValueChanged.Invoke(normalizedPosition());
        m_prevViewBounds = m_viewBounds;
        m_prevContentBounds = m_contentBounds;
        m_prevPosition = c->anchoredPosition();
        m_hasPrev = true;
    }
    m_seenCanvas = canvas;
    // Read again after the content was moved above, so this step's own move does not force a
    // layout in the next one.
    m_seenChanges = changes();
}

// Refreshes the bounds although const. With view 0..100 and content -50..250, 200 units are hidden
// and the result is 50 / 200 = 0.25. Content stretched past an edge can give values outside 0..1.
Vector2 ScrollRect::normalizedPosition() const {
    auto* self = const_cast<ScrollRect*>(this);
    self->UpdateBounds();
    Vector2 out;
    for (int axis = 0; axis < 2; ++axis) {
        float hidden = At(m_contentBounds.size(), axis) - At(m_viewBounds.size(), axis);
        // Nothing is hidden, so there is no range to divide by; the answer is one of the two ends.
        if (hidden <= 0.0001f)
            At(out, axis) = At(m_viewBounds.min, axis) > At(m_contentBounds.min, axis) + 0.0001f ? 1.f : 0.f;
        else
            At(out, axis) = (At(m_viewBounds.min, axis) - At(m_contentBounds.min, axis)) / hidden;
    }
    return out;
}

void ScrollRect::SetNormalizedPosition(Vector2 position) {
    SetNormalizedPosition(position.x, 0);
    SetNormalizedPosition(position.y, 1);
}

// The reverse of normalizedPosition: with 200 units hidden, 0.25 puts the content's min 50 below
// the view's min. The value is not clamped, and the horizontal and vertical switches are not
// consulted.
void ScrollRect::SetNormalizedPosition(float value, int axis) {
    RectTransform* c = content.get();
    if (!c) return;
    // The hidden length depends on the content's size, so pending layout has to be settled first.
    LayoutRebuilder::ForceRebuildLayoutImmediate(c);
    UpdateBounds();
    float hidden = At(m_contentBounds.size(), axis) - At(m_viewBounds.size(), axis);
    float wantedMin = At(m_viewBounds.min, axis) - value * hidden;
    Vector2 anchored = c->anchoredPosition();
    float shift = wantedMin - At(m_contentBounds.min, axis);
    if (std::fabs(shift) > 0.01f) {
        At(anchored, axis) += shift;
        c->SetAnchoredPosition(anchored);
        // Left-over speed would carry the content away from the place just set.
        At(m_velocity, axis) = 0;
        UpdateBounds();
    }
}

}  // namespace engine
