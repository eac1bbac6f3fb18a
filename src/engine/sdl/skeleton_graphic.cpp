/*
 * Simulates the timing of an animation player without drawing any motion. Set and Add calls are
 * logged and then change a track's current entry, clock and queue; Update advances the clocks and
 * moves queued entries up, so the current animation changes with the time passed in.
 */
#include "engine/sdl/skeleton_graphic.h"

namespace fb::engine {

float SkeletonGraphic::Duration(const std::string& name) const {
    auto it = durations.find(name);
    return it == durations.end() ? 1.0f : it->second;
}

void SkeletonGraphic::SetAnimation(int track, const std::string& animation, bool loop) {
    calls_.push_back({TrackCall::Kind::Set, track, animation, loop, 0});
    Track& t = tracks_[track];
    t.current = {animation, loop, 0};
    t.playing = true;
    t.time = 0;
    t.queue.clear();
}

void SkeletonGraphic::AddAnimation(int track, const std::string& animation, bool loop, float delay) {
    calls_.push_back({TrackCall::Kind::Add, track, animation, loop, delay});
    Track& t = tracks_[track];
    if (!t.playing) {
        // On an idle track the animation is current at once, even during its delay. The clock
        // starts below zero to cover it: a 1 s animation with a delay of 0.5 ends 1.5 s from now.
        t.current = {animation, loop, delay};
        t.playing = true;
        t.time = -delay;
        return;
    }
    t.queue.push_back({animation, loop, delay});
}

void SkeletonGraphic::ClearTracks() {
    calls_.push_back({TrackCall::Kind::Clear, -1, {}, false, 0});
    tracks_.clear();
}

std::string SkeletonGraphic::CurrentAnimation(int track) const {
    auto it = tracks_.find(track);
    return it == tracks_.end() || !it->second.playing ? std::string() : it->second.current.animation;
}

bool SkeletonGraphic::CurrentLoops(int track) const {
    auto it = tracks_.find(track);
    return it != tracks_.end() && it->second.playing && it->second.current.loop;
}

void SkeletonGraphic::Update(float dt) {
    for (auto& [id, t] : tracks_) {
        if (!t.playing) continue;
        t.time += dt;
        // A looping animation plays on until something else is set; a queued one starts after
        // the current one's end (plus its delay); a one-shot with nothing queued stays on its
        // last frame, still current.
        while (!t.current.loop && !t.queue.empty()) {
            float end = Duration(t.current.animation) + t.queue.front().delay;
            if (t.time < end) break;
            // The overshoot carries over: with a 1 s animation, a queued delay of 0.5 and a clock
            // at 1.7, the next entry starts at 0.2. One long step can thus pass several entries.
            t.time -= end;
            t.current = t.queue.front();
            t.queue.erase(t.queue.begin());
        }
    }
}

}  // namespace fb::engine
