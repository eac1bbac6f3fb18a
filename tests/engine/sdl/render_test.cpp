#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>

#include "engine/core/log.h"
#include "engine/sdl/app.h"
#include "engine/sdl/blend.h"
#include "engine/sdl/renderer.h"
#include "engine/sdl/scene.h"
#include "engine/sdl/widgets.h"

namespace fb::engine {
namespace {

bool Near(Color a, Color b, float eps = 0.08f) {
    return std::abs(a.r - b.r) < eps && std::abs(a.g - b.g) < eps && std::abs(a.b - b.b) < eps;
}

::testing::AssertionResult PixelIs(Renderer& r, int x, int y, Color want) {
    Color got = r.PixelAt(x, y);
    if (Near(got, want)) return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << "pixel (" << x << ", " << y << ") is (" << got.r << ", " << got.g << ", "
                                         << got.b << "), expected (" << want.r << ", " << want.g << ", " << want.b
                                         << ")";
}

// 384 x 216 pixels show the 3840 x 2160 canvas: 10 canvas units per pixel, the canvas centre at
// pixel (192, 108) and canvas y up where pixel rows go down.
class HeadlessRender : public ::testing::Test {
protected:
    void SetUp() override {
        renderer = Renderer::CreateHeadless(384, 216);
        ASSERT_NE(renderer, nullptr);
        Scene::SetCurrent(&scene);
        scene.MainCamera().background = Color::Black();
        canvas = scene.CreateCanvas("Canvas");
        scene.SetScreenSize({384, 216});
    }
    void TearDown() override { Scene::SetCurrent(nullptr); }
    Node* Box(Node* parent, Vec2 pos, Vec2 size, Color c, std::shared_ptr<Sprite> sprite = nullptr) {
        Node* n = parent->AddRectChild("box");
        n->SetSizeDelta(size);
        n->SetAnchoredPosition(pos);
        n->AddComponent<Image>(std::move(sprite), c);
        return n;
    }
    // A 64 x 96 card picture with a hole, a half-transparent edge and stripes: the details that
    // show how a turned or shrunk drawing samples it.
    static std::shared_ptr<Sprite> StripedCard() {
        return Sprite::Generate(64, 96, "card", [](int x, int y) {
            bool hole = (x - 32) * (x - 32) + (y - 40) * (y - 40) < 120;
            bool edge = x < 3 || y < 3 || x > 60 || y > 92;
            float stripe = (y / 12) % 2 ? 0.9f : 0.3f;
            return Color(x / 63.0f, 1 - y / 95.0f, stripe, hole ? 0.0f : edge ? 0.5f : 1.0f);
        });
    }
    // The last frame's pixels in its first `columns` columns.
    std::vector<Color> Pixels(int columns) {
        std::vector<Color> out;
        for (int y = 0; y < 216; ++y)
            for (int x = 0; x < columns; ++x) out.push_back(renderer->PixelAt(x, y));
        return out;
    }
    // How two frames differ, channel by channel in 0..255: the largest difference, and the mean
    // over a box of `boxPixels` pixels (the frames agree outside it).
    struct Difference {
        int worst = 0;
        double mean = 0;
    };
    static Difference Compare(const std::vector<Color>& want, const std::vector<Color>& got, int boxPixels) {
        Difference d;
        double sum = 0;
        for (size_t i = 0; i < want.size(); ++i)
            for (auto [p, q] : {std::pair{want[i].r, got[i].r}, {want[i].g, got[i].g}, {want[i].b, got[i].b}}) {
                const int x = static_cast<int>(std::lround(std::abs(p - q) * 255));
                d.worst = std::max(d.worst, x);
                sum += x;
            }
        d.mean = sum / (static_cast<double>(boxPixels) * 3);
        return d;
    }
    static int Px(float canvasX) { return static_cast<int>(192 + canvasX / 10); }
    static int Py(float canvasY) { return static_cast<int>(108 - canvasY / 10); }

    std::unique_ptr<Renderer> renderer;
    Scene scene;
    Node* canvas = nullptr;
};

TEST_F(HeadlessRender, DrawsTheTestSceneInDrawOrder) {
    const Color red{1, 0, 0}, green{0, 1, 0}, blue{0, 0, 1}, yellow{1, 1, 0}, magenta{1, 0, 1};
    // A rotated sprite: a 400-unit square turned 45 degrees is a diamond.
    auto white = Sprite::Generate(8, 8, "white", [](int, int) { return Color::White(); });
    Node* diamond = Box(canvas, {-1200, 0}, {400, 400}, red, white);
    diamond->SetLocalEulerAngles({0, 0, 45});
    // A tinted image: a white picture drawn green.
    Box(canvas, {-600, 0}, {300, 300}, green, white);
    // An inactive parent hides its child.
    Node* hidden = canvas->AddRectChild("hidden");
    Box(hidden, {0, 0}, {300, 300}, blue);
    hidden->SetActive(false);
    // A later sibling is drawn over an earlier one.
    Box(canvas, {1000, 0}, {400, 400}, yellow);
    Box(canvas, {1200, 0}, {400, 400}, magenta);
    // Wrapped rich text with a colour tag.
    Node* textNode = canvas->AddRectChild("text");
    textNode->SetSizeDelta({1400, 700});
    textNode->SetAnchoredPosition({0, 650});
    auto* text = textNode->AddComponent<RichText>("<color=#00FF00>GGGGG GGGG</color> WWWWW WWWW WWWWW", 150);
    text->color = Color::White();

    renderer->Render(scene);

    EXPECT_TRUE(PixelIs(*renderer, Px(-1200), Py(0), red));
    EXPECT_TRUE(PixelIs(*renderer, Px(-1200), Py(220), red));         // inside the diamond's top point
    EXPECT_TRUE(PixelIs(*renderer, Px(-1200 + 180), Py(180), Color::Black()));  // the unturned corner
    EXPECT_TRUE(PixelIs(*renderer, Px(-600), Py(0), green));
    EXPECT_TRUE(PixelIs(*renderer, Px(0), Py(0), Color::Black()));
    EXPECT_TRUE(PixelIs(*renderer, Px(900), Py(0), yellow));
    EXPECT_TRUE(PixelIs(*renderer, Px(1100), Py(0), magenta));        // the overlap shows the later sibling
    EXPECT_TRUE(PixelIs(*renderer, Px(1350), Py(0), magenta));

    // The text wraps onto at least two lines: green glyphs on the first, white on a later one.
    const TextLayout& layout = text->CurrentLayout();
    ASSERT_GE(layout.lineWidths.size(), 2u);
    EXPECT_GT(text->PreferredHeight(1400), 1.5f * 150);
    auto count = [&](int y0, int y1, auto pred) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = Px(-700); x < Px(700); ++x) n += pred(renderer->PixelAt(x, y)) ? 1 : 0;
        return n;
    };
    int top = Py(650 + 350);
    int lineH = static_cast<int>(layout.lineTops[1] / 10);
    auto isGreen = [](Color c) { return c.g > 0.7f && c.r < 0.3f && c.b < 0.3f; };
    auto isWhite = [](Color c) { return c.g > 0.7f && c.r > 0.7f && c.b > 0.7f; };
    EXPECT_GT(count(top, top + lineH, isGreen), 20);
    EXPECT_GT(count(top + lineH, top + 3 * lineH, isWhite), 20);
    EXPECT_EQ(count(top + lineH, top + 3 * lineH, isGreen), 0);
}

TEST_F(HeadlessRender, CanvasGroupAlphaAndSlicedFrames) {
    // A frame with 2-pixel borders: red border, blue centre.
    auto frame = Sprite::Generate(8, 8, "frame", [](int x, int y) {
        bool border = x < 2 || y < 2 || x >= 6 || y >= 6;
        return border ? Color{1, 0, 0} : Color{0, 0, 1};
    });
    frame->border = {2, 2, 2, 2};
    Node* framed = Box(canvas, {-800, 0}, {1000, 1000}, Color::White(), frame);
    framed->GetComponent<Image>()->type = Image::Type::Sliced;
    framed->GetComponent<Image>()->borderScale = 20;  // 40 units = 4 pixels of border
    Node* faded = Box(canvas, {800, 0}, {400, 400}, Color::White());
    faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
    renderer->Render(scene);
    EXPECT_TRUE(PixelIs(*renderer, Px(-800), Py(0), {0, 0, 1}));
    EXPECT_TRUE(PixelIs(*renderer, Px(-800 - 490), Py(0), {1, 0, 0}));  // the border is not stretched
    EXPECT_TRUE(PixelIs(*renderer, Px(-800 - 400), Py(0), {0, 0, 1}));
    EXPECT_TRUE(PixelIs(*renderer, Px(800), Py(0), {0.5f, 0.5f, 0.5f}));
}

// The background is cleared lazily: a picture covering the whole frame takes its place; anything
// less, or a translucent cover, shows the background (never the previous frame) beneath.
TEST_F(HeadlessRender, BackgroundUnderEveryFrame) {
    scene.MainCamera().background = Color{0, 0, 1};
    auto red = Sprite::Generate(4, 4, "red", [](int, int) { return Color{1, 0, 0}; });
    Node* cover = canvas->AddRectChild("cover");
    cover->StretchToParent();
    Image* image = cover->AddComponent<Image>(red);
    auto corners = [&](Color want) {
        EXPECT_TRUE(PixelIs(*renderer, 0, 0, want));
        EXPECT_TRUE(PixelIs(*renderer, 383, 215, want));
    };
    renderer->Render(scene);
    corners({1, 0, 0});
    image->color = Color(1, 1, 1, 0.5f);
    renderer->Render(scene);
    corners({0.5f, 0, 0.5f});
    image->color = Color::White();
    cover->SetActive(false);
    Box(canvas, {0, 0}, {400, 400}, Color{0, 1, 0});
    renderer->Render(scene);
    corners({0, 0, 1});
    EXPECT_TRUE(PixelIs(*renderer, Px(0), Py(0), {0, 1, 0}));
}

// Every drawing path of the headless compositor at once (resampled, turned, shrunk, tinted,
// faded, 9-slice, plain copies and fills, turned fills), pinned to the exact picture: the value changes only
// when the picture does (or the maths library's sines); set it anew only for a change of the
// picture that is meant.
TEST_F(HeadlessRender, CompositorPictureIsPinned) {
    scene.MainCamera().background = Color{0.1f, 0.2f, 0.3f};
    auto board = Sprite::Generate(16, 9, "board", [](int x, int y) { return Color(x / 15.0f, y / 8.0f, 0.4f); });
    auto card = Sprite::Generate(64, 96, "card", [](int x, int y) {
        bool hole = x > 20 && x < 44 && y > 30 && y < 60;
        bool edge = x < 3 || y < 3 || x > 60 || y > 92;
        return Color(x / 63.0f, 1 - y / 95.0f, (x + y) % 7 / 6.0f, hole ? 0.0f : edge ? 0.5f : 1.0f);
    });
    auto frame = Sprite::Generate(12, 12, "frame", [](int x, int y) {
        bool border = x < 3 || y < 3 || x >= 9 || y >= 9;
        return border ? Color{1, 0.5f, 0, 1} : Color{0, 0, 1, 0.6f};
    });
    frame->border = {3, 3, 3, 3};
    Node* back = canvas->AddRectChild("board");
    back->StretchToParent();
    back->AddComponent<Image>(board);
    Box(canvas, {-600, -400}, {2000, 600}, Color(1, 1, 1, 0.15f));
    Node* turned = Box(canvas, {-1200, 200}, {400, 600}, Color::White(), card);
    turned->SetLocalEulerAngles({0, 0, 17});
    Node* small = Box(canvas, {-400, 300}, {150, 225}, Color(1, 0.8f, 0.3f, 0.7f), card);
    small->SetLocalEulerAngles({0, 0, -3});
    Box(canvas, {500, 200}, {640, 960}, Color(0.5f, 0.5f, 0.5f), card);  // drawn at its own size
    Node* sliced = Box(canvas, {1300, -300}, {700, 900}, Color::White(), frame);
    sliced->GetComponent<Image>()->type = Image::Type::Sliced;
    sliced->GetComponent<Image>()->borderScale = 10;
    Node* faded = Box(canvas, {1300, 500}, {500, 500}, Color(0.2f, 1, 0.4f), card);
    faded->AddComponent<CanvasGroup>()->alpha = 0.5f;
    Node* tilted = Box(canvas, {0, -300}, {500, 120}, Color(0.9f, 0.2f, 0.1f, 0.8f));  // a turned fill
    tilted->SetLocalEulerAngles({0, 0, -21});
    auto frameHash = [&] {
        renderer->Render(scene);
        uint64_t hash = 1469598103934665603ull;
        for (int y = 0; y < 216; ++y)
            for (int x = 0; x < 384; ++x) {
                Color c = renderer->PixelAt(x, y);
                for (float v : {c.r, c.g, c.b}) hash = (hash ^ static_cast<uint64_t>(std::lround(v * 255))) * 1099511628211ull;
            }
        return hash;
    };
    EXPECT_EQ(frameHash(), 7316434044012362249ull);
    // The same picture whichever blend kernels draw it.
    const std::string chosen = blend::KernelName();
    for (const char* name : {"sse2", "avx2"}) {
        if (blend::SelectKernels(name)) {
            EXPECT_EQ(frameHash(), 7316434044012362249ull) << name;
        }
    }
    blend::SelectKernels(chosen);
    // ... and however many threads draw its bands.
    const int threads = renderer->DrawThreads();
    for (int n : {1, 3, 7}) {
        renderer->SetDrawThreads(n);
        EXPECT_EQ(frameHash(), 7316434044012362249ull) << n << " threads";
    }
    renderer->SetDrawThreads(threads);
}

// A turned or resized picture is sampled straight from a kept copy of it; it shows what the
// resampled copy (smooth edges, several samples a pixel when shrunk) shows, up to rounding, and
// a pose kept as a copy after being drawn twice is the very picture drawn before.
TEST_F(HeadlessRender, TurnedPicturesMatchTheResampledCopy) {
    auto card = StripedCard();
    PixelSource px{card->Surface(), card->Id(), card->Opaque()};
    struct Case {
        float degrees, scale;
        bool upright;
        int maxDiff;  // in 0..255
        float meanDiff;
    };
    const Case cases[] = {
        {17, 1.0f, false, 3, 0.25f},    // turned
        {-40, 1.8f, false, 3, 0.25f},   // turned and grown
        {8, 0.6f, false, 3, 0.25f},     // shrunk: 2 x 2 samples a pixel
        {-25, 0.3f, false, 3, 0.25f},   // 3 x 3 samples a pixel
        {30, 0.12f, false, 3, 0.25f},
        {0, 1.5f, true, 3, 0.25f},      // upright, grown
        {0, 0.45f, true, 3, 0.25f},     // upright, shrunk
        {0, 0.15f, true, 3, 0.25f},
        // Below a ninth of the size the resampled copy's samples skip texels; the halved copy
        // averages them all, so thin stripes come out a little smoother.
        {10, 0.06f, false, 8, 1.0f},
        {0, 0.05f, true, 16, 6.0f},
    };
    const Vec2 centre{150.5f, 100.0f};
    auto frame = [&] { return Pixels(300); };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.degrees << " degrees at " << c.scale);
        const float a = c.degrees * kDegToRad;
        const Vec2 ax{64 * c.scale * std::cos(a), 64 * c.scale * std::sin(a)};
        const Vec2 dv{-96 * c.scale * std::sin(a), 96 * c.scale * std::cos(a)};
        renderer->Render(scene);  // a black frame
        const Renderer::Resample* ref = renderer->Resampled(px, nullptr, ax, dv, c.upright);
        ASSERT_NE(ref, nullptr);
        ASSERT_NE(ref->surface, nullptr);
        renderer->BlendDirect(ref->surface, {0, 0, ref->w, ref->h}, static_cast<int>(std::lround(centre.x - ref->w * 0.5f)),
                              static_cast<int>(std::lround(centre.y - ref->h * 0.5f)), Color::White(), 255, false);
        const std::vector<Color> want = frame();
        renderer->Render(scene);
        ASSERT_TRUE(renderer->DrawTurned(px, nullptr, centre, ax, dv, c.upright, Color::White(), 255));
        const std::vector<Color> got = frame();
        // Only the picture's box is compared: the frame is black elsewhere in both.
        const Difference d = Compare(want, got, ref->w * ref->h);
        EXPECT_LE(d.worst, c.maxDiff);
        EXPECT_LE(d.mean, c.meanDiff);
        // Drawn again in the next frame, the pose is kept as a copy: the same pixels.
        const uint64_t copies = renderer->ResampleCount();
        renderer->Render(scene);
        renderer->DrawTurned(px, nullptr, centre, ax, dv, c.upright, Color::White(), 255);
        EXPECT_EQ(renderer->ResampleCount(), copies + 1);
        EXPECT_TRUE(frame() == got);
    }
}

// A pose drawn twice in one frame (a pile of card backs) is kept as a copy at its second drawing,
// which shows the very picture of the first.
TEST_F(HeadlessRender, APoseDrawnTwiceInAFrameIsKeptAtOnce) {
    auto card = Sprite::Generate(64, 96, "card", [](int x, int y) { return Color(x / 63.0f, 1 - y / 95.0f, (x + y) % 5 / 4.0f, 1); });
    PixelSource px{card->Surface(), card->Id(), card->Opaque()};
    const float a = 12 * kDegToRad;
    const Vec2 ax{40 * std::cos(a), 40 * std::sin(a)}, dv{-60 * std::sin(a), 60 * std::cos(a)};
    renderer->Render(scene);
    const uint64_t copies = renderer->ResampleCount(), straight = renderer->TurnedDrawCount();
    for (float x : {60.0f, 160.0f, 260.0f}) ASSERT_TRUE(renderer->DrawTurned(px, nullptr, {x, 100}, ax, dv, false, Color::White(), 255));
    EXPECT_EQ(renderer->TurnedDrawCount(), straight + 1);
    EXPECT_EQ(renderer->ResampleCount(), copies + 1);
    for (int y = 50; y < 150; ++y)
        for (int x = 10; x < 110; ++x) {
            ASSERT_TRUE(renderer->PixelAt(x, y) == renderer->PixelAt(x + 100, y)) << x << ", " << y;
            ASSERT_TRUE(renderer->PixelAt(x, y) == renderer->PixelAt(x + 200, y)) << x << ", " << y;
        }
}

// A picture that turns or grows from frame to frame is drawn with one sample a pixel from a copy
// halved to about its drawn size: close to what the averaged samples of a still pose show (the
// pose gets those once the picture stops), and with no copy made.
TEST_F(HeadlessRender, MovingPicturesStayCloseToTheStillPicture) {
    auto card = StripedCard();
    PixelSource px{card->Surface(), card->Id(), card->Opaque()};
    struct Case {
        float degrees, scale;
        bool upright;
        float meanDiff;  // in 0..255, over the picture's box; single pixels at its edges may differ more
    };
    const Case cases[] = {
        {17, 1.3f, false, 0.25f},  // grown: one sample a pixel in any case
        {8, 0.6f, false, 1.5f},    // shrunk: one sample from the halved copy for 2 x 2
        {-25, 0.3f, false, 1.5f},  // for 3 x 3
        {0, 0.45f, true, 1.5f},
        // Thin stripes: the still picture's nine samples skip texels, the smaller copy averages them.
        {30, 0.12f, false, 5.0f},
    };
    const Vec2 centre{150.5f, 100.0f};
    auto frame = [&] { return Pixels(300); };
    auto axes = [](float degrees, float scale) {
        const float a = degrees * kDegToRad;
        return std::pair{Vec2{64 * scale * std::cos(a), 64 * scale * std::sin(a)},
                         Vec2{-96 * scale * std::sin(a), 96 * scale * std::cos(a)}};
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.degrees << " degrees at " << c.scale);
        const auto [ax, dv] = axes(c.degrees, c.scale);
        renderer->Render(scene);
        const Renderer::Resample* ref = renderer->Resampled(px, nullptr, ax, dv, c.upright);
        ASSERT_NE(ref, nullptr);
        renderer->BlendDirect(ref->surface, {0, 0, ref->w, ref->h}, static_cast<int>(std::lround(centre.x - ref->w * 0.5f)),
                              static_cast<int>(std::lround(centre.y - ref->h * 0.5f)), Color::White(), 255, false);
        const std::vector<Color> want = frame();
        // The frame before shows the picture a little turned and grown: it is moving.
        const auto [ax0, dv0] = axes(c.degrees + (c.upright ? 0.0f : 2.0f), c.scale * 1.05f);
        renderer->Render(scene);
        ASSERT_TRUE(renderer->DrawTurned(px, nullptr, centre, ax0, dv0, c.upright, Color::White(), 255));
        renderer->Render(scene);
        const uint64_t copies = renderer->ResampleCount();
        ASSERT_TRUE(renderer->DrawTurned(px, nullptr, centre, ax, dv, c.upright, Color::White(), 255));
        const std::vector<Color> got = frame();
        EXPECT_EQ(renderer->ResampleCount(), copies);
        EXPECT_LE(Compare(want, got, ref->w * ref->h).mean, c.meanDiff);
    }
}

// A turned fill (a single texel stretched) is filled inside its edges rather than sampled: the
// same pixels as a turned picture of that one colour, whatever the tint and opacity.
TEST_F(HeadlessRender, TurnedFillsMatchATurnedPictureOfOneColour) {
    const Color colour{0.8f, 0.3f, 0.6f, 0.9f};
    auto one = Sprite::Generate(1, 1, "one", [&](int, int) { return colour; });
    auto four = Sprite::Generate(2, 2, "four", [&](int, int) { return colour; });
    const PixelSource single{one->Surface(), one->Id(), one->Opaque()};
    const PixelSource plain{four->Surface(), four->Id(), four->Opaque()};
    auto frame = [&] { return Pixels(384); };
    struct Case {
        float degrees;
        Color tint;
        uint8_t alpha;
    };
    const Case cases[] = {{12, Color::White(), 255}, {-33, Color(1, 0.5f, 0.2f), 200}, {75, Color(0.6f, 0.6f, 0.6f), 90}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.degrees);
        const float a = c.degrees * kDegToRad;
        const Vec2 ax{150 * std::cos(a), 150 * std::sin(a)}, dv{-70 * std::sin(a), 70 * std::cos(a)};
        renderer->Render(scene);
        ASSERT_TRUE(renderer->DrawTurned(plain, nullptr, {190.3f, 108.6f}, ax, dv, false, c.tint, c.alpha));
        const std::vector<Color> want = frame();
        renderer->Render(scene);
        ASSERT_TRUE(renderer->DrawTurned(single, nullptr, {190.3f, 108.6f}, ax, dv, false, c.tint, c.alpha));
        EXPECT_TRUE(frame() == want);
    }
}

TEST(Resources, MissingSpriteAndFontGiveNoneAndOneLogLine) {
    LogCapture capture;
    EXPECT_EQ(Resources::LoadSprite("Images/NoSuchCard"), nullptr);
    EXPECT_EQ(Resources::LoadSprite("Images/NoSuchCard"), nullptr);
    EXPECT_EQ(capture.Count("Images/NoSuchCard"), 1);
    EXPECT_EQ(Resources::LoadFont("Fonts & Materials/NoSuchFont SDF"), nullptr);
    EXPECT_TRUE(capture.Contains("NoSuchFont SDF"));
    // Paths from outside never leave the asset folders.
    EXPECT_EQ(Resources::LoadSprite("../../etc/passwd"), nullptr);
    EXPECT_EQ(Resources::LoadSprite("/etc/passwd"), nullptr);
    // A missing font tag falls back to the text's own font; the text is still drawn.
    auto spans = ParseRichText("<font=\"NoSuchFont SDF\">Hello</font>", Color::White());
    ASSERT_EQ(spans.size(), 1u);
    EXPECT_EQ(spans[0].text, "Hello");
    EXPECT_EQ(spans[0].font, nullptr);
    // A registered picture is found by its path.
    Resources::RegisterSprite("Images/Made", Sprite::Generate(2, 2, "Made", [](int, int) { return Color::White(); }));
    EXPECT_NE(Resources::LoadSprite("Images/Made"), nullptr);
    EXPECT_NE(Resources::DefaultFont(), nullptr);
}

// A fallback given by path is looked up only when a character needs it, and quietly skipped when
// it names no font.
TEST(TextFallbacks, LookedUpWhenACharacterNeedsThem) {
    auto& engine = TextEngine::Get();
    const auto saved = engine.FallbackFonts();
    LogCapture capture;
    engine.SetFallbackChain({{nullptr, "Fonts & Materials/NoSuchFont SDF"}, {nullptr, "Fonts & Materials/DejaVuSans SDF"}});
    TextLayoutParams params;
    engine.Layout(ParseRichText("Plain text, déjà vu", Color::White()), params);
    EXPECT_FALSE(engine.FallbackLookedUp(0)) << "the text's own font has every letter";
    auto layout = engine.Layout(ParseRichText("snow \u2603", Color::White()), params);
    EXPECT_TRUE(engine.FallbackLookedUp(0));
    EXPECT_TRUE(engine.FallbackLookedUp(1));
    EXPECT_TRUE(capture.Lines().empty()) << capture.Lines().front();
    bool drawnWithDejaVu = false;
    for (const auto& run : layout.runs) drawnWithDejaVu |= run.text.find("\u2603") != std::string::npos && run.font && run.font->name == "DejaVuSans SDF";
    EXPECT_TRUE(drawnWithDejaVu);
    engine.SetFallbackFonts(saved);
}

TEST(TextFallbacks, JapaneseLettersFromTheCjkFont) {
    if (!Resources::TryLoadFont("Fonts & Materials/NotoSansCJKjp SDF"))
        GTEST_SKIP() << "fonts-noto-cjk is not installed (scripts/deps.sh play installs it)";
    auto& engine = TextEngine::Get();
    const auto saved = engine.FallbackFonts();
    engine.SetFallbackChain({{nullptr, "Fonts & Materials/NotoSansCJKjp SDF"}});
    auto layout = engine.Layout(ParseRichText("日本語", Color::White()), TextLayoutParams{});
    ASSERT_FALSE(layout.runs.empty());
    for (const auto& run : layout.runs) {
        ASSERT_TRUE(run.font);
        EXPECT_EQ(run.font->name, "NotoSansCJKjp SDF") << run.text;
    }
    engine.SetFallbackFonts(saved);
}

TEST(RichTextParsing, TagsColoursAndLiterals) {
    auto spans = ParseRichText("a<color=#FF0000>b<color=white>c</color>d</color><b>e</b><x>f", Color::Black());
    ASSERT_EQ(spans.size(), 6u);
    EXPECT_EQ(spans[0].text, "a");
    EXPECT_EQ(spans[0].color, Color::Black());
    EXPECT_EQ(spans[1].text, "b");
    EXPECT_EQ(spans[1].color, (Color{1, 0, 0}));
    EXPECT_EQ(spans[2].color, Color::White());
    EXPECT_EQ(spans[3].text, "d");
    EXPECT_EQ(spans[3].color, (Color{1, 0, 0}));
    EXPECT_TRUE(spans[4].bold);
    EXPECT_EQ(spans[4].text, "e");
    EXPECT_EQ(spans[5].text, "<x>f");
    EXPECT_FALSE(spans[5].bold);
    // An unknown tag is text; an extra </color> is ignored.
    auto lit = ParseRichText("<x>f</color>", Color::White());
    ASSERT_EQ(lit.size(), 1u);
    EXPECT_EQ(lit[0].text, "<x>f");
}

// Spans and layouts written into storage that held a longer text come out as if made afresh.
TEST(RichTextParsing, ReusedSpansAndLayoutsMatchFreshOnes) {
    const char* texts[] = {"<b>Long</b> words wrap over <color=red>several</color> lines of text", "7", "",
                           "two <i>styles</i>"};
    std::vector<TextSpan> spans;
    TextLayout layout;
    TextLayoutParams params;
    params.maxWidth = 200;
    for (const char* t : texts) {
        SCOPED_TRACE(t);
        ParseRichText(t, Color::White(), 36, spans);
        EXPECT_EQ(spans, ParseRichText(t, Color::White(), 36));
        TextEngine::Get().Layout(spans, params, layout);
        TextLayout fresh = TextEngine::Get().Layout(ParseRichText(t, Color::White(), 36), params);
        ASSERT_EQ(layout.runs.size(), fresh.runs.size());
        for (size_t i = 0; i < fresh.runs.size(); ++i) {
            EXPECT_EQ(layout.runs[i].text, fresh.runs[i].text);
            EXPECT_EQ(layout.runs[i].line, fresh.runs[i].line);
            EXPECT_EQ(layout.runs[i].x, fresh.runs[i].x);
        }
        EXPECT_EQ(layout.lineWidths, fresh.lineWidths);
        EXPECT_EQ(layout.lineTops, fresh.lineTops);
        EXPECT_EQ(layout.width, fresh.width);
        EXPECT_EQ(layout.height, fresh.height);
    }
}

class Counter : public ComponentOf<Counter> {
public:
    int starts = 0, updates = 0, lates = 0;
    void Start() override { ++starts; }
    void Update(float) override {
        EXPECT_EQ(starts, 1);
        ++updates;
    }
    void LateUpdate(float) override { ++lates; }
};

TEST(App, FlagsAndHeadlessScreenshot) {
    std::string err;
    auto bad = ParseAppOptions({"fortbreak", "--size", "12x"}, &err);
    EXPECT_FALSE(bad);
    EXPECT_NE(err.find("--size"), std::string::npos);
    EXPECT_FALSE(ParseAppOptions({"fortbreak", "--seconds", "-1"}, &err));
    EXPECT_FALSE(ParseAppOptions({"fortbreak", "--bogus"}, &err));
    EXPECT_FALSE(ParseAppOptions({"fortbreak", "--seed"}, &err));
    EXPECT_FALSE(ParseAppOptions({"fortbreak", "--draw-threads", "0"}, &err));
    EXPECT_NE(err.find("--draw-threads"), std::string::npos);

    auto dir = std::filesystem::temp_directory_path() / ("fb_shot_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    std::string shot = (dir / "last.png").string();
    auto opts = ParseAppOptions({"fortbreak", "--headless", "--size", "320x180", "--seconds", "0.5", "--screenshot",
                                 shot, "--seed", "7", "--test-mode", "--draw-threads", "2"},
                                &err);
    ASSERT_TRUE(opts) << err;
    EXPECT_TRUE(opts->testMode);
    EXPECT_EQ(*opts->seed, 7u);
    {
        App app(*opts);
        ASSERT_TRUE(app.Start());
        EXPECT_EQ(app.GetRenderer()->DrawThreads(), 2);
        Node* canvas = app.GetScene().CreateCanvas("Canvas");
        Node* box = canvas->AddRectChild("box");
        box->StretchToParent();
        box->AddComponent<Image>(nullptr, Color{0, 1, 0});
        auto* counter = box->AddComponent<Counter>();
        EXPECT_EQ(app.Run(), 0);
        EXPECT_EQ(app.FrameCount(), 30u);  // half a second of 1/60 s frames
        EXPECT_EQ(counter->starts, 1);
        EXPECT_EQ(counter->updates, 30);
        EXPECT_EQ(counter->lates, 30);
    }
    SDL_Surface* png = IMG_Load(shot.c_str());
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(png->w, 320);
    EXPECT_EQ(png->h, 180);
    SDL_FreeSurface(png);
    std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace fb::engine
