#pragma once
// Plays keyframe clips (AnimationClip.h) on the object it sits on and the nodes below it.
//
// One clip plays at a time: the default clip, or one of `clips` by name. It is stepped in the
// frame's animation phase by scaled time times `speed`; a negative speed plays backward (a fresh
// play backward starts at the clip's end). Once: stops at the end, holding the last frame and its
// time there; the next play starts over, unless the time was set since. Loop: restarts, carrying the frame's leftover time into the
// next pass. Ping-pong: runs forward and backward by turns. Each event fires once per pass that
// crosses its time, in time order, even when one frame jumps over several; at a ping-pong turn
// the event at the turning point fires once. Values are written after the time moves and before
// the step's events fire. An event may stop, restart or destroy the animation: destruction is
// deferred to the end of the frame as always, and events after a stop or restart are not fired.
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/AnimationClip.h"
#include "engine/core/Component.h"
#include "engine/template/TypeRegistry.h"

namespace engine {

class Sprite;

class Animation : public Behaviour {
public:
    std::shared_ptr<AnimationClip> clip;                // the default clip
    std::vector<std::shared_ptr<AnimationClip>> clips;  // others, played by name
    bool playAutomatically = true;                      // play the default clip when first enabled

    // Plays the default clip from its playback time (where it stopped or was set; from the start
    // after a once clip ran to its end); nothing when it is playing already. False without a clip.
    bool Play();
    // Plays the named clip (the default one or one of clips) from its start.
    bool Play(const std::string& clipName);
    // Stops and rewinds the playback time to 0; values stay where they are.
    void Stop();
    bool isPlaying() const { return m_playing; }

    // The clip in use: the one playing or last played, else the default clip.
    const AnimationClip* current() const;
    float length() const;
    // Seconds into the current clip; setting it starts a new pass there (sampled on the next step
    // or by Sample).
    float time() const { return static_cast<float>(m_time); }
    void SetTime(float seconds);
    float normalizedTime() const;
    void SetNormalizedTime(float t);
    float speed() const { return m_speed; }
    void SetSpeed(float speed) { m_speed = speed; }
    // The current clip's wrap unless set here.
    AnimationWrap wrapMode() const;
    void SetWrapMode(AnimationWrap wrap);

    // Writes the current clip's values at the playback time now.
    void Sample();
    // Moves the playback by seconds of clip time (already multiplied by speed) and fires what
    // it crosses. The animation phase calls it; tests may too.
    void Advance(double seconds);

    // What of its clips does not fit the objects: paths with no node, properties without the
    // component they need, events no component of this object declares. Empty when all fit.
    std::vector<std::string> Problems() const;

    void OnEnable() override;

    static void Reflect(TypeBuilder<Animation>& t);

private:
    struct Binding;
    const AnimationClip* Active() const;
    void Begin(const std::shared_ptr<AnimationClip>& clip, bool rewind);
    void Bind();
    void Fire(const AnimationClip::Event& event);

    std::shared_ptr<AnimationClip> m_current;
    std::vector<std::shared_ptr<Binding>> m_bindings;
    const AnimationClip* m_bound = nullptr;
    double m_time = 0;
    float m_speed = 1;
    int m_pingDirection = 1;  // ping-pong: 1 on the forward pass, -1 on the way back
    bool m_passStart = true;  // the time is where a pass begins: an event there has not fired
    bool m_playing = false;
    bool m_autoPlayed = false;
    bool m_finished = false;  // a once clip ran to its end: the next play starts over
    bool m_hasWrap = false;
    AnimationWrap m_wrap = AnimationWrap::Once;
    uint64_t m_generation = 0;  // bumped by play, stop and time changes, so a step can tell
};

}  // namespace engine
