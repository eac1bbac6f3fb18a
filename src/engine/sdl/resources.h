#pragma once
// Pictures and fonts by resource path.
//
// A path such as "Images/FireImp" or "Fonts & Materials/NotoSans SDF" is looked up under each
// asset folder in turn (the source assets, then the generated assets, then folders added by
// AddSearchFolder), trying the extensions .png, .jpg and .bmp for pictures and .ttf, .otf, .ttc
// for fonts. Pictures made in code are registered under a path and found the same way.
// A path that finds nothing gives null and one developer-log line (per path), never a crash.
//
// A picture file is read in two steps: its size from the file's header when it is loaded, its
// pixels when something first asks for them (or earlier, on a thread of its own, once
// StartBackgroundDecoding has run). Pixels that nothing has drawn for a while may be let go
// again (EndFrame) and are read anew when asked for.
#include <SDL.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/sdl/math.h"

namespace fb::engine {

// A picture: an RGBA surface, made into a texture for whichever renderer draws it. One made in
// code keeps its pixels; one read from a file may let them go while it is not drawn.
class Sprite {
public:
    // Takes ownership of `surface` (any format; converted to RGBA).
    static std::shared_ptr<Sprite> FromSurface(SDL_Surface* surface, std::string name);
    // A picture of w x h pixels filled by fn(x, y) -> colour (y from the top).
    template <class Fn>
    static std::shared_ptr<Sprite> Generate(int w, int h, std::string name, Fn fn);
    // A picture in `file`, its pixels read when first needed. Files whose size cannot be read
    // from the header (not PNG) are read at once. Null when the file cannot be read.
    static std::shared_ptr<Sprite> FromFile(const std::string& file, std::string name);
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    const std::string& Name() const { return name_; }
    int Width() const { return width_; }
    int Height() const { return height_; }
    Vec2 Size() const { return {static_cast<float>(Width()), static_cast<float>(Height())}; }
    // 9-slice borders in pixels: left, bottom, right, top.
    std::array<float, 4> border{0, 0, 0, 0};
    bool HasBorder() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }
    // The pixels, read from the file first when they are not in memory (null when it cannot be
    // read any more).
    SDL_Surface* Surface() const;
    // Whether the pixels are in memory now; reads nothing.
    bool Decoded() const;
    // A number no other picture of this run has (keys of the renderer's caches). It stays when
    // the pixels are let go and read again: they are the same.
    uint64_t Id() const { return id_; }
    // Every pixel fully opaque (drawn without blending); false until the pixels are read.
    bool Opaque() const { return opaque_; }
    // The texture for this renderer, made on first use.
    SDL_Texture* TextureFor(SDL_Renderer* renderer);
    // Lets go of the pixels and the texture of a picture read from a file; false for one made in
    // code (it has nothing to read them again from).
    bool Release();
    // Bytes of pixels in memory.
    size_t DecodedBytes() const;
    // The frame (Resources::EndFrame's count) in which the picture was last asked for.
    uint64_t LastUsed() const { return lastUsed_; }
    // Where the background decoder leaves what it read for the main thread; shared with the
    // decoder, which never holds the picture itself. Null for a picture made in code.
    struct PixelSlot;

private:
    Sprite(SDL_Surface* s, std::string name);
    Sprite(std::string file, int w, int h, std::string name);
    void Adopt(SDL_Surface* s, bool opaque) const;
    bool TakeReady() const;
    void FreePixels() const;
    friend class Resources;

    mutable SDL_Surface* surface_ = nullptr;
    mutable bool opaque_ = false;
    mutable uint64_t lastUsed_ = 0;
    mutable bool unreadable_ = false;  // the file failed to read again (logged once)
    std::string file_;                 // empty: made in code
    int width_ = 0, height_ = 0;
    std::string name_;
    uint64_t id_ = 0;
    SDL_Texture* texture_ = nullptr;
    SDL_Renderer* textureRenderer_ = nullptr;
    uint64_t textureGeneration_ = 0;
    std::shared_ptr<PixelSlot> slot_;
};

// A font asset: a family of font files (regular and bold), by name.
struct FontAsset {
    std::string name;
    std::string regularFile;
    std::string boldFile;  // empty: the regular file drawn with a synthetic bold style
    int faceIndex = 0;     // face inside a collection file (.ttc)
};

class Resources {
public:
    // The search folders: FB_ASSET_DIR, the generated-asset folder, then added folders.
    static void AddSearchFolder(const std::string& folder);
    static const std::vector<std::string>& SearchFolders();

    // A picture by path ("Images/Name"); null and one log line when there is none.
    static std::shared_ptr<Sprite> LoadSprite(const std::string& path);
    // Like LoadSprite but quiet (callers that log their own line).
    static std::shared_ptr<Sprite> TryLoadSprite(const std::string& path);
    // Makes a picture findable under `path` (art drawn at load time).
    static void RegisterSprite(const std::string& path, std::shared_ptr<Sprite> sprite);
    static bool HasSprite(const std::string& path);

    // A font asset by path ("Fonts & Materials/NotoSans SDF"): a font file under the asset
    // folders, else the system font that the name stands for (Noto Sans, Noto Sans CJK, DejaVu
    // Sans). Null and one log line when neither exists.
    static std::shared_ptr<FontAsset> LoadFont(const std::string& path);
    // Like LoadFont but quiet (callers that log their own line, or none).
    static std::shared_ptr<FontAsset> TryLoadFont(const std::string& path);
    // The default interface font (Noto Sans, else DejaVu Sans), never null while either exists.
    static std::shared_ptr<FontAsset> DefaultFont();
    // The last fallback of every text (DejaVu Sans), null when it is not installed.
    static std::shared_ptr<FontAsset> LastResortFont();

    // The file of an asset path ("layouts/Title.json") under the search folders, tried as it is and
    // with each extension; empty when there is none or the path leaves the asset folders.
    static std::string FindAssetFile(const std::string& path, std::initializer_list<const char*> extensions = {});

    // Forgets cached pictures and fonts (tests; reload).
    static void Clear();

    // Reads the pixels of every picture loaded so far and from now on that nothing has asked for
    // yet, one at a time on a thread of its own, while the pictures in memory stay within the
    // budget below. The game starts it once its first frame is shown.
    static void StartBackgroundDecoding();
    // Stops that thread (before the platform layer shuts down); pictures are then read on demand.
    static void StopBackgroundDecoding();
    // Once a frame, after drawing: pictures that nothing asked for in the last kKeepFrames frames
    // let go of their pixels, the longest unused first, while the pictures in memory are more
    // than the budget (kDecodedBudget unless set).
    static void EndFrame();
    static constexpr uint64_t kKeepFrames = 120;
    static constexpr size_t kDecodedBudget = size_t{32} << 20;
    static void SetDecodedBudget(size_t bytes);
    // Bytes of picture pixels in memory (read ones, and those the decoder has ready).
    static size_t DecodedBytes();
};

template <class Fn>
std::shared_ptr<Sprite> Sprite::Generate(int w, int h, std::string name, Fn fn) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    if (!s) return nullptr;
    SDL_LockSurface(s);
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint8_t*>(s->pixels) + static_cast<size_t>(y) * static_cast<size_t>(s->pitch);
        for (int x = 0; x < w; ++x) {
            Color c = fn(x, y);
            row[x * 4 + 0] = c.R8();
            row[x * 4 + 1] = c.G8();
            row[x * 4 + 2] = c.B8();
            row[x * 4 + 3] = c.A8();
        }
    }
    SDL_UnlockSurface(s);
    return FromSurface(s, std::move(name));
}

// Renderer generation: bumped whenever a renderer is destroyed, so textures made for it are
// known to be gone.
uint64_t RendererGeneration();
// A fresh id for a pixel source (pictures, text runs).
uint64_t NextPixelSourceId();
// Whether every pixel of an RGBA32/ARGB8888 surface has alpha 255.
bool SurfaceOpaque(SDL_Surface* s);
void BumpRendererGeneration();

}  // namespace fb::engine
