#pragma once
// Draws a scene with SDL2's renderer: into a window, or headless into an offscreen surface with
// the software renderer. Any frame can be written as PNG.
#include <SDL.h>

#include <algorithm>
#include <array>
#include <list>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/sdl/math.h"
#include "engine/sdl/resources.h"

namespace fb::engine {

class Scene;
class Node;
class Renderer;
class BandWorkers;
struct GlyphRun;

// The pixels behind a texture, for the software renderer's resampling cache.
struct PixelSource {
    SDL_Surface* surface = nullptr;
    uint64_t id = 0;
    bool opaque = false;
};

// What a graphic component gets when it is drawn.
class DrawContext {
public:
    Renderer& renderer;
    SDL_Renderer* sdl;
    Affine2 toPixels;  // the node's local plane -> SDL's pixel grid (origin top-left, y down)
    float alpha;       // product of the canvas-group alphas above
    Node* node;

    // A texture stretched over a local rectangle (src null: the whole texture).
    // With the pixels behind it, the software renderer draws a turned or resized texture from a
    // resampled copy it keeps (smooth, and fast when the same pose is drawn again).
    void DrawTexture(SDL_Texture* tex, const SDL_Rect* src, Rect local, Color tint, const PixelSource* pixels = nullptr);
    void DrawSprite(Sprite& sprite, Rect local, Color tint);
    // 9-slice: the sprite's borders (pixels x borderScale = local units) stay unstretched.
    void DrawSliced(Sprite& sprite, Rect local, Color tint, float borderScale = 1.0f);
    void FillRect(Rect local, Color color);
    // Screen pixels per local unit (vertical).
    float PixelsPerUnit() const;
    // Draws one laid-out run of text with its top-left at `topLeft` (local units, y up).
    void DrawRun(const GlyphRun& run, Vec2 topLeft, Color tint);
    // Direct drawing: whether FillRect (no sprite) or DrawSprite of `local` with `tint` writes
    // opaque colour over the whole target.
    bool ReplacesTarget(Rect local, Color tint, const Sprite* sprite) const;
};

class Renderer {
public:
    // Offscreen: the software renderer on a surface of w x h pixels.
    static std::unique_ptr<Renderer> CreateHeadless(int width, int height);
    // A window (hardware renderer when available, else software).
    static std::unique_ptr<Renderer> CreateWindowed(const std::string& title, int width, int height);
    ~Renderer();
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    int Width() const { return width_; }
    int Height() const { return height_; }
    bool Headless() const { return window_ == nullptr; }
    SDL_Renderer* Sdl() const { return renderer_; }
    SDL_Window* Window() const { return window_; }
    // Follows a resized window.
    void SyncSize();

    // Clears to the camera's background, draws the scene and presents it (windowed).
    void Render(Scene& scene);
    // The last rendered frame as PNG. False (and a log line) when it cannot be written.
    bool SavePng(const std::string& path);
    // A pixel of the last frame, y from the top.
    Color PixelAt(int x, int y);
    // Nodes drawn in the last frame (tests and benchmarks).
    int DrawnNodes() const { return drawnNodes_; }
    // Resampled copies made since the renderer started (benchmarks: steady frames make none).
    uint64_t ResampleCount() const { return resampleMade_; }

    // A white 1x1 texture for filled rectangles.
    SDL_Texture* WhiteTexture();
    // The texture of a text run rendered white at a pixel size (cached).
    SDL_Texture* RunTexture(const GlyphRun& run, int pixelSize, int* w, int* h, PixelSource* pixels = nullptr);
    bool Software() const { return software_; }
    // Headless: the frame is composed by our own code straight into the offscreen surface.
    bool Direct() const { return target_ != nullptr; }
    // Direct drawing: blends a prepared picture (premultiplied 0xAARRGGBB) at whole pixels, clipped.
    void BlendDirect(const SDL_Surface* src, SDL_Rect srcRect, int dx, int dy, Color tint, uint8_t alpha, bool opaque);
    void FillDirect(SDL_Rect rect, Color color);
    // Direct drawing: the frame's clear, put off until something draws that does not cover the
    // whole target; drawing that bypasses BlendDirect, FillDirect and DrawTurned calls this and
    // then Flush first.
    void FlushClear();
    // Direct drawing is recorded as it comes and done when the frame ends (or its pixels are
    // read), band by band on a few threads: each band does the drawing in order, so the picture
    // is the one drawn at once. Flush does what is recorded so far.
    void Flush();
    // How many threads draw the bands, the calling one included (1: all on it). The cores the
    // process may run on, up to 4, unless set.
    void SetDrawThreads(int threads);
    int DrawThreads() const;
    // The cores this process may run on (its CPU affinity), at least 1.
    static int UsableCores();
    SDL_Surface* WhitePixel();
    SDL_Rect DirectClip() const { return clip_; }
    // Software drawing of a 9-slice frame: the whole frame composed at its pixel size once (kept),
    // so that its parts meet without seams. Null surface when it cannot be made.
    PixelSource SlicedFrame(Sprite& sprite, int w, int h, const float borderPx[4]);
    // A resampled copy of `pixels` (its `src` part) drawn as the parallelogram with axes ax (the
    // picture's rows) and dv (its columns, downwards), in pixel-grid units. `exact`: an upright
    // picture filling exactly w x h pixels. Null when it cannot be made.
    struct Resample {
        SDL_Texture* texture;  // null when drawing directly
        SDL_Surface* surface;  // null when drawn through SDL
        int w, h;
        uint64_t lastUsed;
    };
    const Resample* Resampled(const PixelSource& pixels, const SDL_Rect* src, Vec2 ax, Vec2 dv, bool exact);
    // Direct drawing: a premultiplied copy of a picture's part at its own size (kept).
    const Resample* Prepared(const PixelSource& pixels, SDL_Rect src);
    // Direct drawing: the picture (its `src` part, null: all of it) turned or resized, with axes
    // as for Resampled, centred at `centre` (pixel grid). Sampled bilinearly from a kept
    // premultiplied copy of the picture, or from a halved copy of it when drawn at half its size or
    // less, row by row into the target; a pose drawn again in the next frame is kept as a copy and
    // blended from then on. The picture matches the resampled copy's up to rounding. A picture
    // whose pose changes from frame to frame (sampled afresh in the last frame too) takes one
    // sample a pixel, from a copy halved to about its drawn size. False when the picture cannot be
    // drawn this way.
    bool DrawTurned(const PixelSource& pixels, const SDL_Rect* src, Vec2 centre, Vec2 ax, Vec2 dv, bool exact, Color tint,
                    uint8_t alpha);
    // Poses drawn straight from their picture so far (benchmarks: a moving card costs no copy).
    uint64_t TurnedDrawCount() const { return turnedDraws_; }

private:
    Renderer();
    struct DrawList;
    std::unique_ptr<DrawList> drawList_;
    DrawList& Recording();
    BandWorkers& Workers();  // made on first use
    void DrawNode(Node& node, const Affine2& parentToPixels, float alpha);
    // Direct drawing: finds the last graphic that covers the whole target with opaque colour
    // (outside masks), so that the graphics before it need not be drawn.
    void FindCover(Node& node, const Affine2& parentToPixels, float alpha);
    const Node* coverNode_ = nullptr;
    size_t coverComponent_ = 0;
    bool skipping_ = false;  // drawing has not reached the cover yet
    SDL_Surface* ReadFrame();  // new surface of the current frame

    SDL_Window* window_ = nullptr;
    SDL_Surface* target_ = nullptr;  // headless
    SDL_Renderer* renderer_ = nullptr;
    SDL_Texture* white_ = nullptr;
    int width_ = 0, height_ = 0;
    int drawnNodes_ = 0;
    uint64_t frame_ = 0;

    struct CachedRun {
        SDL_Texture* texture;
        SDL_Surface* surface;
        uint64_t id;
        int w, h;
        uint64_t lastUsed;
    };
    // What a kept copy was made from: the picture's id and the numbers of its pose.
    struct CacheKey {
        uint64_t id;
        std::array<int32_t, 10> v;
        bool operator==(const CacheKey&) const = default;
    };
    struct CacheKeyHash {
        size_t operator()(const CacheKey& k) const;
    };
    std::unordered_map<CacheKey, Resample, CacheKeyHash> resampleCache_;
    SDL_Rect clip_{};  // direct drawing's clip
    bool clearPending_ = false;
    uint32_t clearColour_ = 0;
    bool CoversTarget(SDL_Rect r) const;
    SDL_Surface* whitePixel_ = nullptr;
    struct CachedFrame {
        SDL_Surface* surface;
        uint64_t id;
        uint64_t lastUsed;
    };
    std::unordered_map<CacheKey, CachedFrame, CacheKeyHash> frameCache_;
    // Bytes of resampled copies kept: as many as six screens of pixels (at least 32 MiB), beyond
    // which the copies not drawn in the last two frames go, then all but this frame's. A pose
    // larger than kMaxPoseBytes is never copied.
    size_t ResampleBudget() const { return std::max<size_t>(32u << 20, static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4 * 6); }
    static constexpr size_t kMaxPoseBytes = 40u << 20;
    size_t resampleBytes_ = 0;
    // Keeps a new copy; `trim`: then keeps the copies within their budget (null when this one went).
    const Resample* Keep(const CacheKey& key, const Resample& entry, bool trim);
    uint64_t resampleMade_ = 0;
    uint64_t turnedDraws_ = 0;
    // The premultiplied copy of a picture's part with its edge texels repeated one texel around it
    // (0xAARRGGBB), halved `level` times (0: its own size). Kept; its w, h include the border.
    const Resample* PaddedLevel(const PixelSource& pixels, SDL_Rect src, int level);
    // The poses drawn straight from their picture in recent frames: a fixed table, four places for
    // each hash, the oldest replaced (so a crowded place only puts off keeping a copy).
    struct SeenPose {
        CacheKey key;
        uint64_t frame;
    };
    static constexpr size_t kSeenWays = 4;
    std::vector<SeenPose> seenPoses_ = std::vector<SeenPose>(4096 * kSeenWays);
    // Whether the pose was drawn in the last frame or already in this one; notes it as drawn in this one.
    bool SeenLastFrame(const CacheKey& key);
    // Whether a pose of the picture (its part) was sampled afresh in the last frame; notes it as
    // sampled in this one.
    struct Sampled {
        uint64_t frame = 0, before = 0;  // the last frame it was sampled in, and the one before
    };
    std::unordered_map<CacheKey, Sampled, CacheKeyHash> sampled_;
    bool SampledLastFrame(const CacheKey& picture);
    void TrimResampleCache();
    bool software_ = false;
    std::unordered_map<std::string, CachedRun> runCache_;
    std::string runKey_;  // reused for lookups
    void TrimRunCache();
};

}  // namespace fb::engine
