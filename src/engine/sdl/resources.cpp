/*
 * Resolves resource paths to pictures and fonts, and keeps the results in one process-wide store
 * reached through S(). A lookup tries the cached hits, then the remembered misses, and only then
 * the disk, so a path that failed once costs no further file checks. The loading calls that log
 * are thin wrappers over the quiet ones, which do the work. Sprites own their surface and lazily
 * make a texture from it. A global generation counter tells them whether that texture still
 * exists, so it must be bumped when a renderer is destroyed.
 */
#include "engine/sdl/resources.h"

#include <SDL_image.h>

#include <filesystem>
#include <unordered_set>

#include "engine/core/log.h"

namespace fb::engine {
namespace {

uint64_t gGeneration = 1;

// A miss is remembered by path until Clear, or for pictures until RegisterSprite supplies one.
struct Store {
    std::vector<std::string> folders;
    bool defaultsAdded = false;
    std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites;  // loaded or registered
    std::unordered_set<std::string> missingSprites;                      // logged once
    std::unordered_map<std::string, std::shared_ptr<FontAsset>> fonts;
    std::unordered_set<std::string> missingFonts;
};

Store& S() {
    static Store s;
    if (!s.defaultsAdded) {
        s.defaultsAdded = true;
        // The defaults go in at the front on first access, ahead of anything AddSearchFolder
        // appends.
        s.folders.insert(s.folders.begin(), {FB_ASSET_DIR, FB_GENERATED_ASSET_DIR});
    }
    return s;
}

bool IsFile(const std::string& p) {
    std::error_code ec;
    // The error_code overload reports a missing or unreadable path as false instead of throwing.
    return std::filesystem::is_regular_file(p, ec);
}

// A path from outside (a term table, a save file) must stay inside the asset folders.
bool SafeRelative(const std::string& path) {
    if (path.empty() || path[0] == '/') return false;
    std::filesystem::path p(path);
    // Whole components are compared: "a..b" passes, while "a/../b" is refused even though it would
    // resolve inside the folder.
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

// Folders are the outer loop, so an earlier folder wins whatever the extension: a .bmp in the
// first is taken before a .png in the second. Within a folder the path as given comes first, which
// lets callers pass a full file name.
std::string FindFile(const std::string& path, std::initializer_list<const char*> exts) {
    if (!SafeRelative(path)) return {};
    for (auto& folder : S().folders) {
        std::string base = folder + "/" + path;
        if (IsFile(base)) return base;
        for (const char* e : exts)
            if (IsFile(base + e)) return base + e;
    }
    return {};
}

// The font files Debian installs, by the font asset names the game uses.
struct SystemFont {
    const char* name;
    const char* regular[3];
    const char* bold[3];
    int face;
};
constexpr const char* kNoto = "/usr/share/fonts/truetype/noto/";
constexpr const char* kCjk1 = "/usr/share/fonts/opentype/noto/";
const SystemFont kSystemFonts[] = {
    {"NotoSans SDF", {"NotoSans-Regular.ttf"}, {"NotoSans-Bold.ttf"}, 0},
    // The CJK collection holds the Japanese, Korean, Simplified and Traditional Chinese faces in
    // this order.
    {"NotoSansCJKjp SDF", {"NotoSansCJK-Regular.ttc"}, {"NotoSansCJK-Bold.ttc"}, 0},
    {"NotoSansCJKkr SDF", {"NotoSansCJK-Regular.ttc"}, {"NotoSansCJK-Bold.ttc"}, 1},
    {"NotoSansCJKsc SDF", {"NotoSansCJK-Regular.ttc"}, {"NotoSansCJK-Bold.ttc"}, 2},
    {"NotoSansCJKtc SDF", {"NotoSansCJK-Regular.ttc"}, {"NotoSansCJK-Bold.ttc"}, 3},
    {"DejaVuSans SDF", {"DejaVuSans.ttf"}, {"DejaVuSans-Bold.ttf"}, 0},
};

std::string SystemFile(const char* file) {
    if (!file) return {};
    for (const char* dir : {kNoto, kCjk1, "/usr/share/fonts/truetype/dejavu/", "/usr/share/fonts/opentype/noto-cjk/",
                            "/usr/share/fonts/truetype/noto-cjk/"}) {
        std::string p = std::string(dir) + file;
        if (IsFile(p)) return p;
    }
    return {};
}

// The regular file is required, the bold one optional (boldFile is then empty). For example,
// "NotoSansCJKkr SDF" gives NotoSansCJK-Regular.ttc with face 1.
std::shared_ptr<FontAsset> SystemFontAsset(const std::string& name) {
    for (auto& f : kSystemFonts) {
        if (name != f.name) continue;
        std::string reg = SystemFile(f.regular[0]);
        if (reg.empty()) return nullptr;
        auto a = std::make_shared<FontAsset>();
        a->name = name;
        a->regularFile = reg;
        a->boldFile = SystemFile(f.bold[0]);
        a->faceIndex = f.face;
        return a;
    }
    return nullptr;
}

// The part after the last slash: "Images/FireImp" gives "FireImp"; a path without a slash comes
// back whole.
std::string NameOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

uint64_t RendererGeneration() { return gGeneration; }

uint64_t NextPixelSourceId() {
    // Counting starts at 1, so 0, the default id of a PixelSource, is never handed out.
    static uint64_t next = 1;
    return next++;
}

bool SurfaceOpaque(SDL_Surface* s) {
    // Settles the cases the loop cannot read as 32-bit pixels with alpha: null is not opaque, a
    // surface without an alpha mask is, and one with alpha at another pixel size is reported as
    // not opaque.
    if (!s || s->format->BytesPerPixel != 4 || !s->format->Amask) return s && !s->format->Amask;
    SDL_LockSurface(s);
    bool opaque = true;
    uint32_t amask = s->format->Amask;
    for (int y = 0; y < s->h && opaque; ++y) {
        // Rows are stepped by pitch, which can be larger than w * 4 because of padding.
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) +
                                                      static_cast<size_t>(y) * static_cast<size_t>(s->pitch));
        for (int x = 0; x < s->w; ++x)
            if ((row[x] & amask) != amask) {
                opaque = false;
                break;
            }
    }
    SDL_UnlockSurface(s);
    return opaque;
}

// The id and the opaque flag are fixed here, so pixels changed later through Surface() do not
// update them.
Sprite::Sprite(SDL_Surface* s, std::string name)
    : surface_(s), name_(std::move(name)), id_(NextPixelSourceId()), opaque_(SurfaceOpaque(s)) {}
void BumpRendererGeneration() { ++gGeneration; }

// ---- Sprite -----------------------------------------------------------------------------------

std::shared_ptr<Sprite> Sprite::FromSurface(SDL_Surface* surface, std::string name) {
    if (!surface) return nullptr;
    SDL_Surface* rgba = surface;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        // The input is released whether or not the conversion worked, so the caller must not free
        // it even when null is returned.
        SDL_FreeSurface(surface);
        if (!rgba) return nullptr;
    }
    // The constructor is private, which rules out make_shared.
    return std::shared_ptr<Sprite>(new Sprite(rgba, std::move(name)));
}

Sprite::~Sprite() {
    // SDL frees a renderer's textures along with it, so a texture from an older generation is
    // already gone and must not be destroyed again.
    if (texture_ && textureGeneration_ == gGeneration) SDL_DestroyTexture(texture_);
    if (surface_) SDL_FreeSurface(surface_);
}

int Sprite::Width() const { return surface_ ? surface_->w : 0; }
int Sprite::Height() const { return surface_ ? surface_->h : 0; }

// Reuses the texture while renderer and generation both match. Otherwise the old one is destroyed,
// if it still exists, and a new one made. The sprite keeps ownership; a failed creation returns
// null and is tried again on the next call.
SDL_Texture* Sprite::TextureFor(SDL_Renderer* renderer) {
    if (texture_ && textureRenderer_ == renderer && textureGeneration_ == gGeneration) return texture_;
    if (texture_ && textureGeneration_ == gGeneration) SDL_DestroyTexture(texture_);
    texture_ = SDL_CreateTextureFromSurface(renderer, surface_);
    if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    textureRenderer_ = renderer;
    textureGeneration_ = gGeneration;
    return texture_;
}

// ---- Resources --------------------------------------------------------------------------------

std::string Resources::FindAssetFile(const std::string& path, std::initializer_list<const char*> exts) {
    return FindFile(path, exts);
}

// Remembered misses are not reset, so add folders before looking up paths that depend on them, or
// call Clear afterwards.
void Resources::AddSearchFolder(const std::string& folder) { S().folders.push_back(folder); }
const std::vector<std::string>& Resources::SearchFolders() { return S().folders; }

std::shared_ptr<Sprite> Resources::TryLoadSprite(const std::string& path) {
    auto& s = S();
    // Registered pictures are found here too, so they take precedence over a file with the same
    // path.
    if (auto it = s.sprites.find(path); it != s.sprites.end()) return it->second;
    if (s.missingSprites.count(path)) return nullptr;
    std::string file = FindFile(path, {".png", ".jpg", ".bmp"});
    if (file.empty()) {
        s.missingSprites.insert(path);
        return nullptr;
    }
    SDL_Surface* surf = IMG_Load(file.c_str());
    if (!surf) {
        LogWarning("Resources: cannot read picture " + file + ": " + IMG_GetError());
        // A file that exists but cannot be decoded counts as missing from now on, so it is not
        // read again.
        s.missingSprites.insert(path);
        return nullptr;
    }
    auto sprite = Sprite::FromSurface(surf, NameOf(path));
    s.sprites[path] = sprite;
    return sprite;
}

std::shared_ptr<Sprite> Resources::LoadSprite(const std::string& path) {
    // Must be read before TryLoadSprite, which records the miss itself; read afterwards, it would
    // suppress the first warning too.
    bool knownMissing = S().missingSprites.count(path) > 0;
    auto sprite = TryLoadSprite(path);
    if (!sprite && !knownMissing) LogWarning("Resources: no picture at " + path);
    return sprite;
}

// Replaces whatever was under the path; code still holding the previous sprite keeps it alive.
void Resources::RegisterSprite(const std::string& path, std::shared_ptr<Sprite> sprite) {
    S().missingSprites.erase(path);
    S().sprites[path] = std::move(sprite);
}

// Loads and caches the picture as a side effect, rather than just checking for the file.
bool Resources::HasSprite(const std::string& path) { return TryLoadSprite(path) != nullptr; }

std::shared_ptr<FontAsset> Resources::LoadFont(const std::string& path) {
    bool knownMissing = S().missingFonts.count(path) > 0;
    auto font = TryLoadFont(path);
    if (!font && !knownMissing) LogWarning("Resources: no font at " + path);
    return font;
}

std::shared_ptr<FontAsset> Resources::TryLoadFont(const std::string& path) {
    auto& s = S();
    if (auto it = s.fonts.find(path); it != s.fonts.end()) return it->second;
    if (s.missingFonts.count(path)) return nullptr;
    std::shared_ptr<FontAsset> asset;
    std::string file = FindFile(path, {".ttf", ".otf", ".ttc"});
    if (!file.empty()) {
        asset = std::make_shared<FontAsset>();
        asset->name = NameOf(path);
        asset->regularFile = file;
        // For "Fonts & Materials/NotoSans SDF" this looks for "NotoSans SDF Bold.ttf" and so on in
        // the same subfolder; no match leaves boldFile empty.
        std::string bold = FindFile(path + " Bold", {".ttf", ".otf", ".ttc"});
        asset->boldFile = bold;
    } else {
        // System fonts are matched by the last path component alone, so the folder part does not
        // matter here.
        asset = SystemFontAsset(NameOf(path));
    }
    if (!asset) {
        s.missingFonts.insert(path);
        return nullptr;
    }
    s.fonts[path] = asset;
    return asset;
}

// The result is kept outside the store, so Clear does not drop it. While it is null, each call
// tries again.
std::shared_ptr<FontAsset> Resources::DefaultFont() {
    static std::shared_ptr<FontAsset> font;
    if (!font) font = SystemFontAsset("NotoSans SDF");
    if (!font) font = LastResortFont();
    return font;
}

std::shared_ptr<FontAsset> Resources::LastResortFont() {
    // Looked up once, on the first call; a null result stays for the rest of the run.
    static std::shared_ptr<FontAsset> font = SystemFontAsset("DejaVuSans SDF");
    return font;
}

// Search folders stay. Sprites and fonts still held elsewhere live on, but the next lookup of
// their path makes a new object, and registered pictures must be registered again.
void Resources::Clear() {
    auto& s = S();
    s.sprites.clear();
    s.missingSprites.clear();
    s.fonts.clear();
    s.missingFonts.clear();
}

}  // namespace fb::engine
