#pragma once
// Draws a scene with SDL2's renderer: into a window, or headless into an offscreen surface with
// the software renderer. Any frame can be written as PNG.
#include <SDL.h>

#include <list>
#include <memory>
#include <string>
#include <unordered_map>

#include "engine/sdl/math.h"
#include "engine/sdl/resources.h"

namespace fb::engine {

class Scene;
class Node;
class Renderer;
struct GlyphRun;

// What a graphic component gets when it is drawn.
class DrawContext {
public:
    Renderer& renderer;
    SDL_Renderer* sdl;
    Affine2 toPixels;  // the node's local plane -> SDL's pixel grid (origin top-left, y down)
    float alpha;       // product of the canvas-group alphas above
    Node* node;

    // A texture stretched over a local rectangle (src null: the whole texture).
    void DrawTexture(SDL_Texture* tex, const SDL_Rect* src, Rect local, Color tint);
    void DrawSprite(Sprite& sprite, Rect local, Color tint);
    // 9-slice: the sprite's borders (pixels x borderScale = local units) stay unstretched.
    void DrawSliced(Sprite& sprite, Rect local, Color tint, float borderScale = 1.0f);
    void FillRect(Rect local, Color color);
    // Screen pixels per local unit (vertical).
    float PixelsPerUnit() const;
    // Draws one laid-out run of text with its top-left at `topLeft` (local units, y up).
    void DrawRun(const GlyphRun& run, Vec2 topLeft, Color tint);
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

    // A white 1x1 texture for filled rectangles.
    SDL_Texture* WhiteTexture();
    // The texture of a text run rendered white at a pixel size (cached).
    SDL_Texture* RunTexture(const GlyphRun& run, int pixelSize, int* w, int* h);

private:
    Renderer() = default;
    void DrawNode(Node& node, const Affine2& parentToPixels, float alpha);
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
        int w, h;
        uint64_t lastUsed;
    };
    std::unordered_map<std::string, CachedRun> runCache_;
    void TrimRunCache();
};

}  // namespace fb::engine
