/*
 * One hook per player steps the joined animations in the frame's animation phase and hands scaled
 * time to Advance. Advance moves the playback time, notes the events it crosses, writes the
 * sampled values and then sends those events, in that order. Values reach the nodes through
 * bindings, which Bind looks up when the clip in use changes and Sample reads. Play, Stop and
 * SetTime share the pass state and a generation counter with a running step, so an event's handler
 * can cut the rest of that step short.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Debug.h"
#include "engine/core/PerRun.h"
#include "engine/core/Player.h"
#include "engine/template/Template.h"
#include "engine/template/TypeRegistry.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

// A frame that jumps over more passes than this drops the whole passes beyond it (their events
// with them) rather than looping for long.
constexpr int kMaxPassesPerStep = 64;

struct Stepper {
    std::vector<Ref<Animation>> animations;
    Player* player = nullptr;
};
Stepper& Steps() {
    static PerRun<Stepper> s;
    return *s;
}

// Puts the animation on the step list. The first join under a new player also drops the old list
// and adds the one hook that serves later joins.
void Join(Animation* animation) {
    Stepper& s = Steps();
    Player* p = Player::Current();
    if (p && s.player != p) {
        s.player = p;
        s.animations.clear();
        p->AddHook(FramePhase::Animation, hook_order::kDefault, [] {
            Player* current = Player::Current();
            if (!current) return;
            double dt = current->time().deltaTime;
            // Animations that start during the step wait for the next frame.
            std::vector<Ref<Animation>> now = Steps().animations;
            // The loop walks a copy because an event's handler may enable or play another
            // animation, and that Join could reallocate the shared list.
            for (auto& ref : now) {
                Animation* a = ref.get();
                // A disabled animation is skipped but stays listed, so it goes on from the same
                // time once enabled again.
                if (a && a->isPlaying() && a->isActiveAndEnabled()) a->Advance(dt * a->speed());
            }
            // Entries whose animation is gone are dropped after the loop.
            std::erase_if(Steps().animations, [](const Ref<Animation>& r) { return !r; });
        });
    }
    // A second entry would step the animation twice per frame. Both OnEnable and Begin join, so
    // repeats are normal.
    for (auto& ref : s.animations)
        if (ref.get() == animation) return;
    s.animations.emplace_back(animation);
}

std::string Where(const AnimationClip& clip, const AnimationClip::Curve& curve) {
    return "animation clip '" + clip.name + "' curve " + (curve.path.empty() ? std::string("(itself)") : curve.path) +
           " " + AnimationClip::PropertyName(curve.property);
}

}  // namespace

struct Animation::Binding {
    // Points into the clip's own curve list, so a binding is valid only while that clip and its
    // list stay as they were.
    const AnimationClip::Curve* curve = nullptr;
    Ref<GameObject> object;
    Ref<Transform> transform;
    Ref<RectTransform> box;
    Ref<Graphic> graphic;
    Ref<Image> image;
    std::vector<std::shared_ptr<Sprite>> sprites;  // per key
    bool alpha = false;                            // a colour curve whose every key gives the alpha
};

void Animation::Reflect(TypeBuilder<Animation>& t) {
    t.Field("clip", &Animation::clip).Field("clips", &Animation::clips)
        .Field("playAutomatically", &Animation::playAutomatically);
    // Play is overloaded, so typed pointers pick which overload each Method call gets.
    bool (Animation::*play)() = &Animation::Play;
    bool (Animation::*playNamed)(const std::string&) = &Animation::Play;
    t.Method("Play", play).Method("Play", playNamed).Method("Stop", &Animation::Stop);
}

const AnimationClip* Animation::Active() const { return m_current ? m_current.get() : clip.get(); }
const AnimationClip* Animation::current() const { return Active(); }

float Animation::length() const {
    const AnimationClip* c = Active();
    return c ? c->length : 0.f;
}

AnimationWrap Animation::wrapMode() const {
    if (m_hasWrap) return m_wrap;
    const AnimationClip* c = Active();
    return c ? c->wrap : AnimationWrap::Once;
}

void Animation::SetWrapMode(AnimationWrap wrap) {
    m_wrap = wrap;
    m_hasWrap = true;
}

void Animation::SetTime(float seconds) {
    // Pins the default clip as current. Otherwise SetTime(2) followed by Play() would look like a
    // change of clip to Begin, which would rewind to 0.
    if (!m_current) m_current = clip;
    m_finished = false;
    // A non-finite time counts as 0 and the rest is held within the clip: 5 on a 3 second clip
    // gives 3. Without a clip the length is 0, and so is the time.
    m_time = std::clamp(static_cast<double>(std::isfinite(seconds) ? seconds : 0.f), 0.0, static_cast<double>(length()));
    m_passStart = true;
    m_pingDirection = 1;
    ++m_generation;
}

float Animation::normalizedTime() const {
    float l = length();
    return l > 0 ? static_cast<float>(m_time / l) : 0.f;
}

void Animation::SetNormalizedTime(float t) { SetTime(t * length()); }

void Animation::OnEnable() {
    Join(this);
    // The flag is set only once there is a clip to play, so one assigned later still starts at the
    // next enable. After that, enabling does not start playback again.
    if (playAutomatically && !m_autoPlayed && clip) {
        m_autoPlayed = true;
        Play();
    }
}

// Common start of both Play overloads. The next clip must not be null, which both callers check
// first. A change of clip rewinds even when the caller did not ask for it.
void Animation::Begin(const std::shared_ptr<AnimationClip>& next, bool rewind) {
    if (m_current != next) {
        m_current = next;
        rewind = true;
    }
    if (rewind || m_finished) m_time = 0;
    m_finished = false;
    // Backward play from 0 has no room to move, and a once clip would finish on its first step, so
    // it starts from the end instead.
    if (m_speed < 0 && m_time == 0) m_time = m_current->length;
    m_passStart = true;
    m_pingDirection = 1;
    m_playing = true;
    ++m_generation;
    Bind();
    Join(this);
}

bool Animation::Play() {
    if (!clip) return false;
    // Holds only for the default clip. While a named clip is playing, Play() switches to the
    // default one from its start.
    if (m_playing && m_current == clip) return true;
    Begin(clip, false);
    return true;
}

bool Animation::Play(const std::string& clipName) {
    std::shared_ptr<AnimationClip> found;
    if (clip && clip->name == clipName) found = clip;
    // The default clip wins over a namesake in the list, and among the others the first match
    // wins.
    for (const auto& c : clips)
        if (!found && c && c->name == clipName) found = c;
    if (!found) {
        Debug::LogError("animation on '" + name() + "': no clip named '" + clipName + "'");
        return false;
    }
    Begin(found, true);
    return true;
}

void Animation::Stop() {
    m_playing = false;
    m_finished = false;
    m_time = 0;
    m_passStart = true;
    m_pingDirection = 1;
    // The current clip is kept, so length() and Sample() still refer to it after a stop.
    ++m_generation;
}

void Animation::Bind() {
    const AnimationClip* c = Active();
    // Nodes and components are looked up once per change of clip. A node added or renamed later is
    // not picked up until a different clip is bound.
    if (m_bound == c) return;
    m_bound = c;
    m_bindings.clear();
    if (!c) return;
    for (const std::string& problem : Problems()) Debug::LogError(problem);
    Transform* self = Transform::Of(gameObject());
    for (const auto& curve : c->curves) {
        auto b = std::make_shared<Binding>();
        b->curve = &curve;
        Transform* t = !self ? nullptr : curve.path.empty() ? self : self->Find(curve.path);
        // Problems has just reported the missing path. The curve gets no binding and the others
        // still play.
        if (!t) continue;
        b->object = t->gameObject();
        b->transform = t;
        b->box = dynamic_cast<RectTransform*>(t);
        b->graphic = t->gameObject()->GetComponent<Graphic>();
        b->image = t->gameObject()->GetComponent<Image>();
        // One key without alpha is enough to leave the graphic's alpha alone: "#FF0000" followed
        // by "#00FF0080" animates red, green and blue only.
        b->alpha = std::all_of(curve.keys.begin(), curve.keys.end(), [](const auto& k) { return k.count == 4; });
        // An asset that is not a sprite still adds a null entry, because Sample finds the sprite
        // by the key's index.
        if (curve.property == AnimatedProperty::Sprite)
            for (const auto& key : curve.keys)
                b->sprites.push_back(std::dynamic_pointer_cast<Sprite>(Template::FindAsset(key.asset, "Sprite")));
        m_bindings.push_back(std::move(b));
    }
}

std::vector<std::string> Animation::Problems() const {
    std::vector<std::string> problems;
    std::vector<const AnimationClip*> all;
    if (clip) all.push_back(clip.get());
    // A clip that is listed twice, or is also the default, is checked once.
    for (const auto& c : clips)
        if (c && std::find(all.begin(), all.end(), c.get()) == all.end()) all.push_back(c.get());
    Transform* self = Transform::Of(gameObject());
    for (const AnimationClip* c : all) {
        for (const auto& curve : c->curves) {
            Transform* t = !self ? nullptr : curve.path.empty() ? self : self->Find(curve.path);
            if (!t) {
                problems.push_back(Where(*c, curve) + ": no node at that path below '" + name() + "'");
                continue;
            }
            GameObject* go = t->gameObject();
            const char* needs = nullptr;
            // Position, rotation, scale and active need nothing beyond the node itself.
            switch (curve.property) {
                case AnimatedProperty::Size:
                    if (!dynamic_cast<RectTransform*>(t)) needs = "UI box";
                    break;
                case AnimatedProperty::Alpha:
                case AnimatedProperty::Color:
                    if (!go->GetComponent<Graphic>()) needs = "graphic";
                    break;
                case AnimatedProperty::Fill:
                case AnimatedProperty::Sprite:
                    if (!go->GetComponent<Image>()) needs = "image";
                    break;
                default: break;
            }
            if (needs) problems.push_back(Where(*c, curve) + ": the node has no " + needs);
        }
        for (const auto& event : c->events) {
            bool found = false;
            for (const auto& comp : gameObject()->components()) {
                const TypeInfo* type = TypeRegistry::TypeOf(comp.get());
                // An integer argument also fits a method that takes a float, so "arg": 3 is
                // accepted for either kind.
                MethodArgKind kind = KindOf(event.arg);
                found |= type && (type->FindMethod(event.method, kind) ||
                                  (kind == MethodArgKind::Int && type->FindMethod(event.method, MethodArgKind::Float)));
            }
            if (!found)
                problems.push_back("animation clip '" + c->name + "' event at " + std::to_string(event.time) +
                                   " s: no component on '" + name() + "' has a bindable method " + event.method + "(" +
                                   KindName(KindOf(event.arg)) + ")");
        }
    }
    return problems;
}

void Animation::Sample() {
    Bind();
    const AnimationClip* c = Active();
    if (!c) return;
    const float t = static_cast<float>(m_time);
    for (const auto& b : m_bindings) {
        const AnimationClip::Curve& curve = *b->curve;
        Transform* tr = b->transform.get();
        if (!tr) continue;
        // The key supplies the number count and the sprite index, while the interpolated numbers
        // come from ValueAt.
        const AnimationClip::Key* key = AnimationClip::KeyAt(curve, t);
        std::array<float, 4> v = AnimationClip::ValueAt(curve, t);
        switch (curve.property) {
            case AnimatedProperty::Position:
                if (RectTransform* box = b->box.get()) {
                    box->SetAnchoredPosition({v[0], v[1]});
                    // x and y are read back after the anchored position is set, so this write
                    // changes z alone.
                    if (key->count == 3) box->SetLocalPosition({box->localPosition().x, box->localPosition().y, v[2]});
                } else {
                    tr->SetLocalPosition({v[0], v[1], key->count == 3 ? v[2] : tr->localPosition().z});
                }
                break;
            case AnimatedProperty::Rotation: tr->SetLocalRotationZ(v[0]); break;
            // Two numbers reset z to 1 here, whereas a two-number position keeps the node's z.
            case AnimatedProperty::Scale: tr->SetLocalScale({v[0], v[1], key->count == 3 ? v[2] : 1.f}); break;
            case AnimatedProperty::Size:
                if (RectTransform* box = b->box.get()) box->SetSizeDelta({v[0], v[1]});
                break;
            case AnimatedProperty::Alpha:
                if (Graphic* g = b->graphic.get()) g->color.a = v[0];
                break;
            case AnimatedProperty::Color:
                if (Graphic* g = b->graphic.get()) g->color = {v[0], v[1], v[2], b->alpha ? v[3] : g->color.a};
                break;
            case AnimatedProperty::Fill:
                // Overshooting eases such as OutBack can carry the value past its keys.
                if (Image* i = b->image.get()) i->fillAmount = std::clamp(v[0], 0.f, 1.f);
                break;
            case AnimatedProperty::Sprite:
                if (Image* i = b->image.get()) i->sprite = b->sprites[static_cast<size_t>(key - curve.keys.data())];
                break;
            case AnimatedProperty::Active:
                // SetActive is called only on a change, not on each sample.
                if (GameObject* go = b->object.get(); go && go->activeSelf() != (v[0] != 0)) go->SetActive(v[0] != 0);
                break;
        }
    }
}

void Animation::Fire(const AnimationClip::Event& event) { TypeRegistry::SendMessage(gameObject(), event.method, event.arg); }

void Animation::Advance(double seconds) {
    // Zero time does nothing, so a pass's start events wait until time moves.
    if (!m_playing || seconds == 0 || !std::isfinite(seconds)) return;
    std::shared_ptr<AnimationClip> playing = m_current;  // kept alive through the events
    if (!playing) return;
    const AnimationClip& c = *playing;
    const double L = c.length;
    // A clip without length has no period to repeat, so it runs as a once clip and finishes on
    // this step.
    const AnimationWrap wrap = L > 0 ? wrapMode() : AnimationWrap::Once;
    // Backward speed on a ping-pong's way back gives -1 * -1, which is forward through the clip.
    int move = (seconds > 0 ? 1 : -1) * m_pingDirection;
    double remaining = std::fabs(seconds);
    double t = std::clamp(m_time, 0.0, L);
    bool inclusive = m_passStart;
    bool finished = false;
    std::vector<const AnimationClip::Event*> due;
    // Events passed going from a to b in the direction of move; a itself only at a pass's start.
    auto collect = [&](double a, double b, bool withStart) {
        // The far end counts and the near end does not: 0.5 to 1 takes an event at 1, and the next
        // step from 1 does not take it again. This relies on events being sorted by time.
        if (move > 0) {
            for (const auto& e : c.events)
                if ((e.time > a || (withStart && e.time == a)) && e.time <= b) due.push_back(&e);
        } else {
            for (auto it = c.events.rbegin(); it != c.events.rend(); ++it)
                if ((it->time < a || (withStart && it->time == a)) && it->time >= b) due.push_back(&*it);
        }
    };
    const double period = wrap == AnimationWrap::PingPong ? 2 * L : L;
    // With a loop of length 1, a step of 100.25 becomes 0.25 + 1 = 1.25, which ends at the same
    // phase and still crosses a whole pass of events.
    if (wrap != AnimationWrap::Once && remaining > period * kMaxPassesPerStep)
        remaining = std::fmod(remaining, period) + period;  // the same phase, fewer passes
    // At most 64 periods remain, about 128 ping-pong legs, so the breaks below end the loop before
    // the guard does.
    for (int guard = 0; guard < 4 * kMaxPassesPerStep + 4; ++guard) {
        double boundary = move > 0 ? L : 0;
        double room = std::fabs(boundary - t);
        // Landing exactly on the boundary counts as reaching it. A loop of length 1 at 0.75 that
        // moves 0.25 takes the events at 1 and wraps to 0, leaving those at 0 for the next step.
        if (remaining < room) {
            double next = t + move * remaining;
            collect(t, next, inclusive);
            t = next;
            inclusive = false;
            break;
        }
        collect(t, boundary, inclusive);
        remaining -= room;
        t = boundary;
        if (wrap == AnimationWrap::Once) {
            finished = true;
            break;
        }
        if (wrap == AnimationWrap::Loop) {
            t = move > 0 ? 0 : L;
            inclusive = true;  // the new pass's start events are its own
        } else {
            // Both are flipped: move steers the rest of this step, and the member lets the next
            // Advance work out the same direction.
            move = -move;
            m_pingDirection = -m_pingDirection;
            inclusive = false;  // the turning point fired as the end of the last pass
        }
        if (remaining <= 0) break;
    }
    m_time = t;
    m_passStart = inclusive;
    // Marks this step. If a handler plays, stops, seeks or advances, the counter moves on and the
    // loop below ends.
    uint64_t generation = ++m_generation;
    Sample();
    // The end state is set before the events are sent, so a handler that calls Play() restarts the
    // clip instead of being told it is playing already.
    if (finished) {
        m_playing = false;
        m_finished = true;
        m_passStart = true;
        m_pingDirection = 1;
        generation = ++m_generation;
    }
    // A handler may destroy this object, so the reference is tested before any member is read.
    Ref<Animation> self(this);
    for (const AnimationClip::Event* e : due) {
        if (!self || m_generation != generation) break;
        Fire(*e);
    }
}

}  // namespace engine
