// Pictures read from files: their size when loaded, their pixels when drawn (or ahead, by the
// background decoder), let go again when nothing has drawn them for a while and the pictures in
// memory pass the budget.
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/sdl/renderer.h"
#include "engine/sdl/resources.h"
#include "engine/sdl/scene.h"
#include "engine/sdl/widgets.h"
#include "shell/support/temp_dir.h"

namespace fb::engine {
namespace {

class PictureFiles : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(dir.path + "/Images");
        Resources::AddSearchFolder(dir.path);
    }
    void TearDown() override { Resources::SetDecodedBudget(Resources::kDecodedBudget); }
    // A w x h PNG of one colour under Images/.
    void Write(const std::string& name, int w, int h, Color c) {
        SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
        SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, c.R8(), c.G8(), c.B8(), c.A8()));
        ASSERT_EQ(IMG_SavePNG(s, (dir.path + "/Images/" + name + ".png").c_str()), 0);
        SDL_FreeSurface(s);
    }
    static uint8_t RedAt(const SDL_Surface* s, int x, int y) {
        return static_cast<const uint8_t*>(s->pixels)[static_cast<size_t>(y) * static_cast<size_t>(s->pitch) + static_cast<size_t>(x) * 4];
    }
    fb::TempDir dir;
};

TEST_F(PictureFiles, LoadingReadsTheSizeAndDrawingReadsThePixels) {
    Write("FilesLoaded", 64, 32, Color(1, 0, 0, 1));
    const size_t before = Resources::DecodedBytes();
    auto sprite = Resources::LoadSprite("Images/FilesLoaded");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->Width(), 64);
    EXPECT_EQ(sprite->Height(), 32);
    EXPECT_EQ(sprite->DecodedBytes(), 0u);
    EXPECT_EQ(Resources::DecodedBytes(), before);

    // Drawn on a screen it covers, the picture is read and drawn as it is.
    auto renderer = Renderer::CreateHeadless(64, 32);
    Scene scene;
    Scene::SetCurrent(&scene);
    scene.SetScreenSize({64, 32});
    Node* canvas = scene.CreateCanvas("Canvas");
    Node* n = canvas->AddRectChild("Picture");
    n->StretchToParent();
    n->AddComponent<Image>(sprite);
    renderer->Render(scene);
    EXPECT_GT(renderer->PixelAt(32, 16).r, 0.95f);
    EXPECT_EQ(sprite->DecodedBytes(), 64u * 32u * 4u);
    EXPECT_TRUE(sprite->Opaque());
    Scene::SetCurrent(nullptr);
}

TEST_F(PictureFiles, PicturesNothingDrawsLetGoOfTheirPixelsOnlyPastTheBudget) {
    Write("FilesIdle", 256, 256, Color(0, 1, 0, 1));
    Write("FilesBusy", 256, 256, Color(1, 0, 0, 1));
    auto idle = Resources::LoadSprite("Images/FilesIdle");
    auto busy = Resources::LoadSprite("Images/FilesBusy");
    ASSERT_TRUE(idle && busy);
    const size_t one = 256u * 256u * 4u;
    ASSERT_TRUE(idle->Surface() && busy->Surface());
    const uint64_t id = idle->Id();

    // Within the budget nothing is let go, however long it stays unused.
    Resources::SetDecodedBudget(size_t{1} << 40);
    for (uint64_t i = 0; i < Resources::kKeepFrames + 60; ++i) {
        busy->Surface();
        Resources::EndFrame();
    }
    EXPECT_EQ(idle->DecodedBytes(), one);

    // Past it, pictures unused for a while go; the one drawn every frame stays.
    Resources::SetDecodedBudget(1);
    for (int i = 0; i < 60; ++i) {
        busy->Surface();
        Resources::EndFrame();
    }
    EXPECT_EQ(idle->DecodedBytes(), 0u);
    EXPECT_EQ(busy->DecodedBytes(), one);
    // Asked for again, it is read anew: the same pixels under the same id.
    SDL_Surface* s = idle->Surface();
    ASSERT_TRUE(s);
    EXPECT_EQ(RedAt(s, 10, 10), 0);
    EXPECT_EQ(static_cast<const uint8_t*>(s->pixels)[1], 255);
    EXPECT_EQ(idle->Id(), id);
}

TEST_F(PictureFiles, TheBackgroundDecoderReadsLoadedPicturesAhead) {
    Write("FilesAhead", 128, 128, Color(1, 0, 0, 1));
    auto sprite = Resources::LoadSprite("Images/FilesAhead");
    ASSERT_TRUE(sprite);
    EXPECT_EQ(sprite->DecodedBytes(), 0u);
    Resources::SetDecodedBudget(Resources::DecodedBytes() + (size_t{256} << 20));
    Resources::StartBackgroundDecoding();
    for (int i = 0; i < 500 && sprite->DecodedBytes() == 0; ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
    Resources::StopBackgroundDecoding();
    EXPECT_EQ(sprite->DecodedBytes(), 128u * 128u * 4u) << "read without being asked for";
    SDL_Surface* s = sprite->Surface();
    ASSERT_TRUE(s);
    EXPECT_EQ(RedAt(s, 64, 64), 255);
    EXPECT_TRUE(sprite->Opaque());
}

}  // namespace
}  // namespace fb::engine
