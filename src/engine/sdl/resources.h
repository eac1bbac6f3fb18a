#pragma once
// Pictures and fonts by resource path.
//
// A path such as "Images/FireImp" or "Fonts & Materials/NotoSans SDF" is looked up under each
// asset folder in turn (the source assets, then the generated assets, then folders added by
// AddSearchFolder), trying the extensions .png, .jpg and .bmp for pictures and .ttf, .otf, .ttc
// for fonts. Pictures made in code are registered under a path and found the same way.
// A path that finds nothing gives null and one developer-log line (per path), never a crash.
#include <SDL.h>

#include <array>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/sdl/math.h"

namespace fb::engine {

// A picture in memory: an RGBA surface, made into a texture for whichever renderer draws it.
class Sprite {
public:
    // Takes ownership of `surface` (any format; converted to RGBA).
    static std::shared_ptr<Sprite> FromSurface(SDL_Surface* surface, std::string name);
    // A picture of w x h pixels filled by fn(x, y) -> colour (y from the top).
    template <class Fn>
    static std::shared_ptr<Sprite> Generate(int w, int h, std::string name, Fn fn);
    ~Sprite();
    Sprite(const Sprite&) = delete;
    Sprite& operator=(const Sprite&) = delete;

    const std::string& Name() const { return name_; }
    int Width() const;
    int Height() const;
    Vec2 Size() const { return {static_cast<float>(Width()), static_cast<float>(Height())}; }
    // 9-slice borders in pixels: left, bottom, right, top.
    std::array<float, 4> border{0, 0, 0, 0};
    bool HasBorder() const { return border[0] > 0 || border[1] > 0 || border[2] > 0 || border[3] > 0; }
    SDL_Surface* Surface() const { return surface_; }
    // A number no other picture of this run has (keys of the renderer's caches).
    uint64_t Id() const { return id_; }
    // Every pixel fully opaque (drawn without blending).
    bool Opaque() const { return opaque_; }
    // The texture for this renderer, made on first use.
    SDL_Texture* TextureFor(SDL_Renderer* renderer);

private:
    Sprite(SDL_Surface* s, std::string name);
    SDL_Surface* surface_ = nullptr;
    std::string name_;
    uint64_t id_ = 0;
    bool opaque_ = false;
    SDL_Texture* texture_ = nullptr;
    SDL_Renderer* textureRenderer_ = nullptr;
    uint64_t textureGeneration_ = 0;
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
