/*
 * Finds picture and font files under the asset folders, caches them by path, and moves picture
 * pixels in and out of memory under a byte budget. Loading a PNG reads just its header and queues
 * the picture's PixelSlot; the BackgroundDecoder's worker decodes the file into that slot, and the
 * main thread collects the surface through TakeReady or, if it gets there first, decodes the file
 * itself. EndFrame releases pictures that have gone unused. Store, Sprite and gGeneration have no
 * locks and belong to the main thread; the worker shares with it the slots, the guarded queue and
 * the atomic byte counters.
 */
#include "engine/sdl/resources.h"

#include <SDL_image.h>

#include <algorithm>
#include <condition_variable>
#include <cstdio>
#include <cstring>
#include <deque>
#include <filesystem>
#include <mutex>
#include <thread>
#include <unordered_set>

#include "engine/core/log.h"

namespace fb::engine {
namespace {

// Sprites compare this with the generation their texture was made in. A mismatch means the texture
// went away with its renderer, so its pointer must be neither used nor destroyed.
uint64_t gGeneration = 1;

struct Store {
    std::vector<std::string> folders;
    bool defaultsAdded = false;
    std::unordered_map<std::string, std::shared_ptr<Sprite>> sprites;  // loaded or registered
    std::unordered_set<std::string> missingSprites;                      // logged once
    std::unordered_map<std::string, std::shared_ptr<FontAsset>> fonts;
    std::unordered_set<std::string> missingFonts;
    uint64_t frame = 1;  // EndFrame's count
};

// Bytes of picture pixels in memory, on any thread, and how many the pictures may keep.
std::atomic<size_t> gDecodedBytes{0};
// Atomic because the worker reads it before each decode while SetDecodedBudget may change it.
std::atomic<size_t> gBudget{Resources::kDecodedBudget};

// Uses the pitch, so row padding counts too. Each addition to gDecodedBytes is undone with this
// same sum, which keeps the unsigned total from wrapping below zero.
size_t BytesOf(const SDL_Surface* s) { return s ? static_cast<size_t>(s->pitch) * static_cast<size_t>(s->h) : 0; }

// A picture file's width and height from its header (PNG only); false for anything else.
bool ReadPngSize(const std::string& file, int& w, int& h) {
    std::FILE* f = std::fopen(file.c_str(), "rb");
    if (!f) return false;
    // 24 bytes reach just past the two sizes: 8 of signature, 4 of chunk length, 4 of "IHDR", 4 of
    // width, 4 of height.
    unsigned char b[24];
    const bool got = std::fread(b, 1, sizeof b, f) == sizeof b;
    std::fclose(f);
    static const unsigned char kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (!got || std::memcmp(b, kSignature, 8) != 0 || std::memcmp(b + 12, "IHDR", 4) != 0) return false;
    // PNG numbers are big-endian, so they are put together byte by byte whatever the host's order:
    // 00 00 01 00 gives 256.
    auto be = [&](int at) { return (uint32_t{b[at]} << 24) | (uint32_t{b[at + 1]} << 16) | (uint32_t{b[at + 2]} << 8) | b[at + 3]; };
    const uint32_t pw = be(16), ph = be(20);
    // A zero or a side above 16384 counts as no size, and FromFile then decodes the whole file at
    // once instead of trusting the header.
    if (pw == 0 || ph == 0 || pw > 16384 || ph > 16384) return false;
    w = static_cast<int>(pw);
    h = static_cast<int>(ph);
    return true;
}

// The pixels of a picture file as RGBA32, or null.
SDL_Surface* ReadRgba(const std::string& file) {
    // Runs on the main thread and on the worker alike, so it touches no Store or Sprite state. The
    // caller owns the surface and does the byte counting.
    SDL_Surface* s = IMG_Load(file.c_str());
    if (!s || s->format->format == SDL_PIXELFORMAT_RGBA32) return s;
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(s);
    return rgba;
}

// The default folders go in on the first call, at the front, so they are searched before any
// folder from AddSearchFolder.
Store& S() {
    static Store s;
    if (!s.defaultsAdded) {
        s.defaultsAdded = true;
        s.folders.insert(s.folders.begin(), {FB_ASSET_DIR, FB_GENERATED_ASSET_DIR});
    }
    return s;
}

bool IsFile(const std::string& p) {
    // The error_code overload makes an unreadable or missing path count as "no file" instead of
    // throwing.
    std::error_code ec;
    return std::filesystem::is_regular_file(p, ec);
}

// A path from outside (a term table, a save file) must stay inside the asset folders.
bool SafeRelative(const std::string& path) {
    if (path.empty() || path[0] == '/') return false;
    std::filesystem::path p(path);
    // Compares whole path components: "Images/../x" is refused, while a name such as "a..b"
    // passes.
    for (auto& part : p)
        if (part == "..") return false;
    return true;
}

// Folder order outranks extension order: with {".png", ".jpg"}, a .jpg in the first folder wins
// over a .png in the second. The bare path is tried first in each folder, so a path that already
// has its extension works too.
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

// The name must match the table exactly, " SDF" included. Without the regular file there is no
// asset; without the bold one boldFile stays empty, which the font asset allows.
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

// "Fonts & Materials/NotoSans SDF" gives "NotoSans SDF"; a path without a slash comes back whole.
std::string NameOf(const std::string& path) {
    auto slash = path.rfind('/');
    return slash == std::string::npos ? path : path.substr(slash + 1);
}

}  // namespace

uint64_t RendererGeneration() { return gGeneration; }

// Counting starts at 1, so 0, the initial value of a Sprite's id_, is never handed out. The
// counter is a plain integer, so calls must stay on one thread.
uint64_t NextPixelSourceId() {
    static uint64_t next = 1;
    return next++;
}

bool SurfaceOpaque(SDL_Surface* s) {
    // Without an alpha mask nothing can be transparent, so the answer is true. Null gives false,
    // and so does a surface with alpha that is not 4 bytes per pixel, since the loop below reads
    // 32-bit pixels.
    if (!s || s->format->BytesPerPixel != 4 || !s->format->Amask) return s && !s->format->Amask;
    SDL_LockSurface(s);
    bool opaque = true;
    uint32_t amask = s->format->Amask;
    for (int y = 0; y < s->h && opaque; ++y) {
        // Steps by pitch because rows may be padded beyond w * 4 bytes.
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

// ---- Sprite -----------------------------------------------------------------------------------

struct Sprite::PixelSlot {
    explicit PixelSlot(std::string f) : file(std::move(f)) {}
    ~PixelSlot() { Drop(); }
    // Frees what the decoder read and nobody took.
    void Drop() {
        // The exchange gives the surface to exactly one side, so it cannot be both freed here and
        // taken by TakeReady.
        if (SDL_Surface* s = ready.exchange(nullptr)) {
            gDecodedBytes -= BytesOf(s);
            SDL_FreeSurface(s);
        }
    }
    // Never changes after construction, so the worker can read it without a lock.
    const std::string file;
    std::atomic<SDL_Surface*> ready{nullptr};  // read by the decoder, not yet taken
    std::atomic<bool> readyOpaque{false};
    // Lets the worker skip a picture that the main thread has already decoded, without looking at
    // the Sprite itself.
    std::atomic<bool> inMemory{false};         // the picture holds its pixels
};

Sprite::Sprite(SDL_Surface* s, std::string name)
    : surface_(s), opaque_(SurfaceOpaque(s)), width_(s ? s->w : 0), height_(s ? s->h : 0), name_(std::move(name)),
      id_(NextPixelSourceId()) {
    gDecodedBytes += BytesOf(s);
}

// Holds no pixels yet and adds nothing to gDecodedBytes. file_ is declared before slot_, so the
// copy into file_ is made before the string is moved into the slot.
Sprite::Sprite(std::string file, int w, int h, std::string name)
    : file_(file), width_(w), height_(h), name_(std::move(name)), id_(NextPixelSourceId()),
      slot_(std::make_shared<PixelSlot>(std::move(file))) {}

void BumpRendererGeneration() { ++gGeneration; }

// The given surface is used up in every case: kept as it is, or freed after conversion, even when
// the conversion fails and the result is null.
std::shared_ptr<Sprite> Sprite::FromSurface(SDL_Surface* surface, std::string name) {
    if (!surface) return nullptr;
    SDL_Surface* rgba = surface;
    if (surface->format->format != SDL_PIXELFORMAT_RGBA32) {
        rgba = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(surface);
        if (!rgba) return nullptr;
    }
    return std::shared_ptr<Sprite>(new Sprite(rgba, std::move(name)));
}

std::shared_ptr<Sprite> Sprite::FromFile(const std::string& file, std::string name) {
    int w = 0, h = 0;
    if (ReadPngSize(file, w, h)) return std::shared_ptr<Sprite>(new Sprite(file, w, h, std::move(name)));
    // Another kind of file: read now, and kept.
    SDL_Surface* s = ReadRgba(file);
    return s ? std::shared_ptr<Sprite>(new Sprite(s, std::move(name))) : nullptr;
}

Sprite::~Sprite() {
    // A texture of an older generation was destroyed along with its renderer; destroying it again
    // would use a dead pointer.
    if (texture_ && textureGeneration_ == gGeneration) SDL_DestroyTexture(texture_);
    FreePixels();
}

void Sprite::FreePixels() const {
    // The count goes down before the surface is freed, as BytesOf reads its pitch and height. A
    // null surface counts as 0, so calling this twice does no harm.
    gDecodedBytes -= BytesOf(surface_);
    if (surface_) SDL_FreeSurface(surface_);
    surface_ = nullptr;
    opaque_ = false;
    if (slot_) {
        slot_->inMemory = false;
        slot_->Drop();
    }
}

// Takes over a surface whose bytes are already in gDecodedBytes, hence the subtraction when it is
// refused. Needs a slot and an empty surface_, whose old value would otherwise be lost.
void Sprite::Adopt(SDL_Surface* s, bool opaque) const {
    // Callers have been told the size from the header, so pixels of another size are refused, and
    // unreadable_ keeps Surface from reading the file again.
    if (s->w != width_ || s->h != height_) {
        LogWarning("Resources: picture " + file_ + " changed its size since it was loaded");
        gDecodedBytes -= BytesOf(s);
        SDL_FreeSurface(s);
        unreadable_ = true;
        return;
    }
    surface_ = s;
    opaque_ = opaque;
    slot_->inMemory = true;
}

bool Sprite::TakeReady() const {
    if (!slot_) return false;
    SDL_Surface* s = slot_->ready.exchange(nullptr);
    if (!s) return false;
    // Both threads may have decoded the same file at once. The surface in use stays, since callers
    // may hold its pointer, and the late copy is freed.
    if (surface_) {
        gDecodedBytes -= BytesOf(s);
        SDL_FreeSurface(s);
    } else {
        Adopt(s, slot_->readyOpaque.load());
    }
    return surface_ != nullptr;
}

bool Sprite::Decoded() const {
    // Asking counts as use, so a picture that is merely checked each frame is not released by
    // EndFrame. A finished decode is collected here too.
    lastUsed_ = S().frame;
    return surface_ || TakeReady();
}

SDL_Surface* Sprite::Surface() const {
    lastUsed_ = S().frame;
    // The order matters: TakeReady may set unreadable_ when it refuses a surface, and the check
    // after it then stops a second read of the same file.
    if (surface_ || TakeReady() || !slot_ || unreadable_) return surface_;
    SDL_Surface* s = ReadRgba(file_);
    if (!s) {
        LogWarning("Resources: cannot read picture " + file_ + ": " + IMG_GetError());
        unreadable_ = true;
        return nullptr;
    }
    gDecodedBytes += BytesOf(s);
    Adopt(s, SurfaceOpaque(s));
    return surface_;
}

size_t Sprite::DecodedBytes() const {
    // The worker's finished surface counts as well, so EndFrame can also release pictures that
    // were decoded ahead and never drawn.
    SDL_Surface* ready = slot_ ? slot_->ready.load() : nullptr;
    return BytesOf(surface_) + BytesOf(ready);
}

bool Sprite::Release() {
    if (!slot_) return false;
    if (texture_ && textureGeneration_ == gGeneration) SDL_DestroyTexture(texture_);
    texture_ = nullptr;
    textureRenderer_ = nullptr;
    FreePixels();
    return true;
}

SDL_Texture* Sprite::TextureFor(SDL_Renderer* renderer) {
    // Called even when the texture is already cached, because it refreshes lastUsed_; otherwise a
    // picture drawn every frame would look unused to EndFrame.
    SDL_Surface* pixels = Surface();
    if (texture_ && textureRenderer_ == renderer && textureGeneration_ == gGeneration) return texture_;
    if (texture_ && textureGeneration_ == gGeneration) SDL_DestroyTexture(texture_);
    // Without pixels, or when SDL fails, texture_ stays null, so the next call tries again.
    texture_ = pixels ? SDL_CreateTextureFromSurface(renderer, pixels) : nullptr;
    if (texture_) SDL_SetTextureBlendMode(texture_, SDL_BLENDMODE_BLEND);
    textureRenderer_ = renderer;
    textureGeneration_ = gGeneration;
    return texture_;
}

// ---- Background decoding ----------------------------------------------------------------------

namespace {

// One thread that reads queued pictures, in the order they were loaded, while the pictures in
// memory stay within the budget, and leaves each in its picture's slot for the main thread.
struct BackgroundDecoder {
    static BackgroundDecoder& Get() {
        static BackgroundDecoder decoder;
        return decoder;
    }
    ~BackgroundDecoder() { Stop(); }
    void Start() {
        std::lock_guard lock(mutex);
        // The joinable check makes a second Start harmless: one worker runs at a time.
        if (!worker.joinable()) worker = std::thread([this] { Work(); });
    }
    void Stop() {
        {
            std::lock_guard lock(mutex);
            // Set under the mutex so that the worker cannot miss it between testing its condition
            // and going to sleep.
            stopping = true;
        }
        wake.notify_all();
        // Joins with the mutex released, because the worker needs it to see stopping. A decode
        // under way is finished first.
        if (worker.joinable()) worker.join();
        std::lock_guard lock(mutex);
        // Reset so that Start can run again; the queue is kept and a new worker goes on from
        // there.
        stopping = false;
    }
    void Add(std::weak_ptr<Sprite::PixelSlot> slot) {
        {
            std::lock_guard lock(mutex);
            queue.push_back(std::move(slot));
        }
        wake.notify_one();
    }
    void Clear() {
        std::lock_guard lock(mutex);
        queue.clear();
    }
    void Work() {
        for (;;) {
            std::shared_ptr<Sprite::PixelSlot> slot;
            {
                std::unique_lock lock(mutex);
                wake.wait(lock, [&] { return stopping || !queue.empty(); });
                if (stopping) return;
                // Gives null when the picture has died since it was queued. The lock ends with
                // this block, so Add never waits for a file to be read.
                slot = queue.front().lock();
                queue.pop_front();
            }
            // A skipped slot is already off the queue and is not put back; its picture is read
            // when something asks for it. The budget is tested before the read, so the last
            // picture may overshoot it: at 31 MiB of 32, a 4 MiB picture still goes in and makes
            // 35.
            if (!slot || slot->inMemory || slot->ready.load() || gDecodedBytes.load() >= gBudget.load()) continue;
            SDL_Surface* s = ReadRgba(slot->file);
            if (!s) continue;  // said on the main thread if the picture is ever drawn
            // Counted before the surface is published; otherwise the main thread could take and
            // free it first, and its subtraction would wrap the total.
            gDecodedBytes += BytesOf(s);
            // Stored before ready, so whoever takes the surface finds the flag that belongs to it.
            slot->readyOpaque = SurfaceOpaque(s);
            if (SDL_Surface* old = slot->ready.exchange(s)) {
                gDecodedBytes -= BytesOf(old);
                SDL_FreeSurface(old);
            }
        }
    }

    std::mutex mutex;
    std::condition_variable wake;
    std::deque<std::weak_ptr<Sprite::PixelSlot>> queue;
    std::thread worker;
    bool stopping = false;
};

}  // namespace

// ---- Resources --------------------------------------------------------------------------------

std::string Resources::FindAssetFile(const std::string& path, std::initializer_list<const char*> exts) {
    return FindFile(path, exts);
}

void Resources::AddSearchFolder(const std::string& folder) { S().folders.push_back(folder); }
const std::vector<std::string>& Resources::SearchFolders() { return S().folders; }

std::shared_ptr<Sprite> Resources::TryLoadSprite(const std::string& path) {
    auto& s = S();
    // Hits and misses are both remembered, so a path reaches the disk once until Clear or
    // RegisterSprite changes its entry. A file added after a miss is not noticed before then.
    if (auto it = s.sprites.find(path); it != s.sprites.end()) return it->second;
    if (s.missingSprites.count(path)) return nullptr;
    std::string file = FindFile(path, {".png", ".jpg", ".bmp"});
    if (file.empty()) {
        s.missingSprites.insert(path);
        return nullptr;
    }
    auto sprite = Sprite::FromFile(file, NameOf(path));
    if (!sprite) {
        LogWarning("Resources: cannot read picture " + file + ": " + IMG_GetError());
        s.missingSprites.insert(path);
        return nullptr;
    }
    s.sprites[path] = sprite;
    // Pictures decoded at once have no slot and nothing left to queue. Queued slots wait here even
    // when the worker has not been started.
    if (sprite->slot_) BackgroundDecoder::Get().Add(sprite->slot_);
    return sprite;
}

std::shared_ptr<Sprite> Resources::LoadSprite(const std::string& path) {
    // Must be read before TryLoadSprite, which records the miss itself; read afterwards, even the
    // first failure would look already reported.
    bool knownMissing = S().missingSprites.count(path) > 0;
    auto sprite = TryLoadSprite(path);
    if (!sprite && !knownMissing) LogWarning("Resources: no picture at " + path);
    return sprite;
}

void Resources::RegisterSprite(const std::string& path, std::shared_ptr<Sprite> sprite) {
    S().missingSprites.erase(path);
    // Replaces any picture under this path; holders of the old shared_ptr keep theirs.
    S().sprites[path] = std::move(sprite);
}

// Really loads and caches the picture, so a later load of the same path costs one lookup.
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
        // The bold file sits beside the regular one with " Bold" added to the path: "Fonts/A"
        // looks for "Fonts/A Bold.ttf", then .otf and .ttc.
        std::string bold = FindFile(path + " Bold", {".ttf", ".otf", ".ttc"});
        asset->boldFile = bold;
    } else {
        asset = SystemFontAsset(NameOf(path));
    }
    if (!asset) {
        s.missingFonts.insert(path);
        return nullptr;
    }
    s.fonts[path] = asset;
    return asset;
}

std::shared_ptr<FontAsset> Resources::DefaultFont() {
    static std::shared_ptr<FontAsset> font;
    // A null result is tried again on the next call, whereas LastResortFont looks once and keeps
    // its answer. Neither is affected by Clear.
    if (!font) font = SystemFontAsset("NotoSans SDF");
    if (!font) font = LastResortFont();
    return font;
}

std::shared_ptr<FontAsset> Resources::LastResortFont() {
    static std::shared_ptr<FontAsset> font = SystemFontAsset("DejaVuSans SDF");
    return font;
}

void Resources::StartBackgroundDecoding() { BackgroundDecoder::Get().Start(); }
void Resources::StopBackgroundDecoding() { BackgroundDecoder::Get().Stop(); }
void Resources::SetDecodedBudget(size_t bytes) { gBudget = bytes; }

size_t Resources::DecodedBytes() { return gDecodedBytes.load(); }

void Resources::EndFrame() {
    auto& s = S();
    const uint64_t frame = ++s.frame;
    // Checks on every 30th frame only, and does nothing while the total is within the budget.
    if (frame % 30 != 0 || gDecodedBytes.load() <= gBudget.load()) return;
    std::vector<Sprite*> unused;
    // Only pictures with a slot can be read again. With kKeepFrames at 120, at frame 150 a picture
    // last used in frame 29 qualifies (149 < 150) and one used in frame 30 does not. The raw
    // pointers hold because s.sprites is not changed before the loop ends.
    for (auto& [path, sprite] : s.sprites)
        if (sprite->slot_ && sprite->DecodedBytes() > 0 && sprite->lastUsed_ + kKeepFrames < frame) unused.push_back(sprite.get());
    std::sort(unused.begin(), unused.end(), [](const Sprite* a, const Sprite* b) { return a->lastUsed_ < b->lastUsed_; });
    for (Sprite* sprite : unused) {
        // Tested before each release, so no more pictures are dropped than the budget asks for.
        if (gDecodedBytes.load() <= gBudget.load()) break;
        sprite->Release();
    }
}

void Resources::Clear() {
    // Pictures still held elsewhere stay valid, but lose their place in the queue and are read on
    // demand. Search folders and the frame count are kept.
    BackgroundDecoder::Get().Clear();
    auto& s = S();
    s.sprites.clear();
    s.missingSprites.clear();
    s.fonts.clear();
    s.missingFonts.clear();
}

}  // namespace fb::engine
