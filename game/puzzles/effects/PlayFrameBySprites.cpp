/*
 * Plays a list of sprites on an image in a coroutine and then runs an end action. Play cancels any
 * earlier run and starts AnimStart, which waits out the delay, shows the frames and calls End.
 * m_Anim holds the current run: Stop cancels through it and IsPlaying asks the player about it. A
 * run cancelled by Stop does not reach the end action.
 */
#include "game/puzzles/effects/PlayFrameBySprites.h"

#include "engine/core/Player.h"

ENGINE_REGISTER_TYPE(PlayFrameBySprites, engine::Behaviour)

void PlayFrameBySprites::Reflect(engine::TypeBuilder<PlayFrameBySprites>& t) {
    t.Field("m_MyImage", &PlayFrameBySprites::m_MyImage).Field("m_SpriteList", &PlayFrameBySprites::m_SpriteList)
        .Field("m_PlayType", &PlayFrameBySprites::m_PlayType).Field("m_EndType", &PlayFrameBySprites::m_EndType)
        .Field("m_PlaySpd", &PlayFrameBySprites::m_PlaySpd).Field("m_PlayOnEnable", &PlayFrameBySprites::m_PlayOnEnable)
        .Field("m_Delay", &PlayFrameBySprites::m_Delay).Field("m_RepeatTime", &PlayFrameBySprites::m_RepeatTime)
        .Method("Play", &PlayFrameBySprites::Play).Method("Stop", &PlayFrameBySprites::Stop)
        .Method("End", &PlayFrameBySprites::End);
}

void PlayFrameBySprites::OnEnable() {
    if (m_PlayOnEnable) Play();
}

void PlayFrameBySprites::Play() {
    if (!m_MyImage) m_MyImage = GetComponent<engine::Image>();
    // One run at a time: a second Play starts over.
    Stop();
    m_Anim = StartCoroutine(AnimStart(engine::Ref<PlayFrameBySprites>(this)));
}

void PlayFrameBySprites::Stop() {
    if (m_Anim.valid()) StopCoroutine(m_Anim);
    m_Anim = {};
}

bool PlayFrameBySprites::IsPlaying() const {
    engine::Player* player = engine::Player::Current();
    return m_Anim.valid() && player && player->routines().IsRunning(m_Anim);
}

void PlayFrameBySprites::Show(size_t index) {
    // A missing image or an index past the list draws nothing, while the run keeps its timing.
    if (engine::Image* image = m_MyImage.get(); image && index < m_SpriteList.size()) image->sprite = m_SpriteList[index];
}

void PlayFrameBySprites::End() {
    switch (m_EndType) {
        case PlayFrameEndType::Destroy: engine::GameObject::Destroy(gameObject()); break;
        case PlayFrameEndType::Disable: gameObject()->SetActive(false); break;
        default: break;
    }
}

// The object may be destroyed during a wait, so the coroutine works through a reference and tests
// it again after each wait before using it.
engine::Routine PlayFrameBySprites::AnimStart(engine::Ref<PlayFrameBySprites> self) {
    if (!self) co_return;
    if (self->m_Delay > 0) {
        if (self->m_MyImage) self->m_MyImage->SetEnabled(false);
        co_await engine::Seconds{self->m_Delay};
        if (!self) co_return;
        if (self->m_MyImage) self->m_MyImage->SetEnabled(true);
    }
    // With no sprites there is nothing to wait on: straight to the end action.
    if (!self->m_SpriteList.empty()) {
        if (self->m_PlayType == PlayFrameType::Forward) {
            // Below 0 plays without end (and never counts down through the int range).
            for (int n = self->m_RepeatTime; n != 0 && self; n = n > 0 ? n - 1 : n) {
                // With three sprites and m_RepeatTime 2 the frames are 0 1 2 0 1 2. The list's
                // size is read again at each step.
                for (size_t i = 0; self && i < self->m_SpriteList.size(); ++i) {
                    self->Show(i);
                    // m_PlaySpd is seconds per frame, so a larger value plays more slowly: 0.1
                    // with three sprites makes a pass of 0.3 seconds.
                    co_await engine::Seconds{self->m_PlaySpd};
                }
            }
        } else if (self->m_PlayType == PlayFrameType::PingPong) {
            int t = self->m_RepeatTime;
            long i = 0, d = 1;
            while (self && t != 0) {
                self->Show(static_cast<size_t>(i));
                i += d;
                // A step past either end is undone and the direction turned, which shows the end
                // frame twice and uses up one repeat. Three sprites with m_RepeatTime 2 give 0 1 2
                // 2 1 0.
                if (i < 0 || i >= static_cast<long>(self->m_SpriteList.size())) {
                    i -= d;
                    d = -d;
                    // A negative count is left alone and never reaches 0, so the play goes on
                    // until it is stopped.
                    if (t > 0) --t;
                }
                // The wait follows the count, so the last frame also stays up for its full time
                // before the end action.
                co_await engine::Seconds{self->m_PlaySpd};
            }
        }
    }
    if (!self) co_return;
    // Cleared before End, so that a Play set off by the end action does not try to stop the
    // coroutine it is running in.
    self->m_Anim = {};
    self->End();
}
