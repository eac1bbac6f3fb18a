#pragma once
// The victory and defeat animations, drawn as a still picture.
//
// The screens drive it like a skeletal-animation player: set an animation on a track, queue the
// next one after it. Each call is recorded (tests read them), and the track's current animation
// follows the queue using a nominal length per animation (`durations`, default 1 s), so code that
// asks "what is playing" gets the answer a real player would give. The picture never moves.
#include <map>
#include <string>
#include <vector>

#include "engine/sdl/widgets.h"

namespace fb::engine {

class SkeletonGraphic : public ComponentOf<SkeletonGraphic, Image> {
public:
    struct TrackCall {
        enum class Kind { Set, Add, Clear } kind;
        int track = 0;
        std::string animation;
        bool loop = false;
        float delay = 0;
        bool operator==(const TrackCall&) const = default;
    };

    std::map<std::string, float> durations;  // nominal seconds per animation name

    // Starts `animation` on `track` at once, dropping what was queued there.
    void SetAnimation(int track, const std::string& animation, bool loop);
    // Queues `animation` after the track's current one (`delay` seconds after it ends).
    void AddAnimation(int track, const std::string& animation, bool loop, float delay = 0);
    void ClearTracks();

    const std::vector<TrackCall>& Calls() const { return calls_; }
    // The animation now playing on a track (empty when none).
    std::string CurrentAnimation(int track = 0) const;
    bool CurrentLoops(int track = 0) const;

    void Update(float dt) override;

private:
    struct Entry {
        std::string animation;
        bool loop = false;
        float delay = 0;
    };
    struct Track {
        Entry current;
        bool playing = false;
        float time = 0;
        std::vector<Entry> queue;
    };
    float Duration(const std::string& name) const;
    std::vector<TrackCall> calls_;
    std::map<int, Track> tracks_;
};

}  // namespace fb::engine
