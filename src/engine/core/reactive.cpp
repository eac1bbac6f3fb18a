/*
 * Holds the one shared FrameStreams, built on the first Main() call.
 */
#include "engine/core/reactive.h"

namespace fb::engine {

FrameStreams& FrameStreams::Main() {
    static FrameStreams streams;
    return streams;
}

}  // namespace fb::engine
