// Draws every picture and synthesizes every sound the game ships, deterministically, into one
// folder: `fortbreak-assetgen OUTPUT_DIR`. The build runs it; nothing it makes is committed.
#include <SDL.h>
#include <SDL_image.h>
#include <SDL_ttf.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <mutex>
#include <thread>
#include <string>
#include <vector>

#include "art.h"
#include "audio.h"
#include "bust.h"
#include "card_widget_art.h"
#include "dialogue_cast.h"

namespace fs = std::filesystem;
using namespace fb::assetgen;

namespace {

// Gives five factions with 6 spells and 24 creatures each, 150 ids in all, such as "RedSpell01"
// and "BlackCreature24". Neutral has none. The ids become file names, so the two-digit padding
// matters.
std::vector<std::string> CatalogueIds() {
    std::vector<std::string> ids;
    for (const char* f : {"Yellow", "Red", "Green", "Blue", "Black"}) {
        char buf[64];
        for (int i = 1; i <= 6; ++i) {
            std::snprintf(buf, sizeof buf, "%sSpell%02d", f, i);
            ids.emplace_back(buf);
        }
        for (int i = 1; i <= 24; ++i) {
            std::snprintf(buf, sizeof buf, "%sCreature%02d", f, i);
            ids.emplace_back(buf);
        }
    }
    return ids;
}

// The name becomes the ending of the output paths. A new enumerator without a case here would fall
// through to "Neutral" and share that faction's files.
const char* FactionName(FactionArt f) {
    switch (f) {
        case FactionArt::Neutral: return "Neutral";
        case FactionArt::Red: return "Red";
        case FactionArt::Green: return "Green";
        case FactionArt::Black: return "Black";
        case FactionArt::Blue: return "Blue";
        case FactionArt::Yellow: return "Yellow";
    }
    return "Neutral";
}

// Takes the first font that exists, in this order of preference, and returns an empty path if none
// does. The logo's lettering can thus differ between machines.
std::string FindFont() {
    for (const char* p : {"/usr/share/fonts/truetype/noto/NotoSerif-Bold.ttf", "/usr/share/fonts/truetype/noto/NotoSans-Bold.ttf",
                          "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf"})
        if (fs::exists(p)) return p;
    return {};
}

// Collects the drawing jobs and runs them on every core: each job makes and writes one file.
struct Writer {
    fs::path root;
    // Workers raise both counters at the same time, hence the atomics.
    std::atomic<int> failures{0};
    std::atomic<int> written{0};
    // Filled by one thread before Run starts. The workers only read the list, so it has no lock
    // and must not grow while they run.
    std::vector<std::function<void()>> jobs;
    std::mutex dirs;

    // Creates the folders above the file, because rel may hold several levels, as in
    // "Images/UI/Panel.png". The lock lets one worker at a time create folders, and the drawing
    // and writing happen outside it.
    fs::path Prepare(const std::string& rel) {
        fs::path p = root / rel;
        std::lock_guard lock(dirs);
        fs::create_directories(p.parent_path());
        return p;
    }
    // Only queues the work; draw is called on a worker during Run. The job keeps a pointer to this
    // Writer, which must therefore outlive it. Pass rel without an extension.
    void Png(const std::string& rel, std::function<Canvas()> draw) {
        jobs.push_back([this, rel, draw = std::move(draw)] {
            fs::path p = Prepare(rel + ".png");
            if (draw().SavePng(p.string())) ++written;
            else ++failures;
        });
    }
    void Wav(const std::string& rel, std::function<Samples()> synth) {
        jobs.push_back([this, rel, synth = std::move(synth)] {
            fs::path p = Prepare(rel + ".wav");
            if (WriteWav(p.string(), synth())) ++written;
            else ++failures;
        });
    }
    // Each worker takes the next index from a shared counter, so each job runs exactly once and a
    // slow picture does not hold up the others. With two workers, one takes job 0, the other job
    // 1, and whichever finishes first takes job 2. Jobs finish in no fixed order, so none may rely
    // on another's file.
    void Run() {
        std::atomic<size_t> next{0};
        // hardware_concurrency may return 0 when the count is unknown, and at least one worker is
        // needed.
        unsigned n = std::max(1u, std::thread::hardware_concurrency());
        std::vector<std::thread> pool;
        for (unsigned t = 0; t < n; ++t)
            pool.emplace_back([&] {
                for (size_t i; (i = next++) < jobs.size();) jobs[i]();
            });
        // The workers use next by reference, so they have to end before it goes out of scope.
        // After the joins the counters are final.
        for (auto& t : pool) t.join();
    }
};

// Each faction listed here gets the full set of card furniture in main.
const FactionArt kFactions[] = {FactionArt::Neutral, FactionArt::Red,  FactionArt::Green,
                                FactionArt::Black,   FactionArt::Blue, FactionArt::Yellow};

}  // namespace

int main(int argc, char** argv) {
    // Exit code 2 means wrong usage, while 1 means that start-up or at least one file failed.
    if (argc < 2) {
        std::fprintf(stderr, "usage: fortbreak-assetgen OUTPUT_DIR\n");
        return 2;
    }
    // The hint has to be set before SDL starts. Pictures are made in memory, so no display is
    // needed, and SDL_Init(0) starts no subsystem.
    SDL_SetHint(SDL_HINT_VIDEODRIVER, "dummy");
    // IMG_Init returns a mask of the formats that are ready, so the PNG bit is tested rather than
    // the whole value.
    if (SDL_Init(0) != 0 || (IMG_Init(IMG_INIT_PNG) & IMG_INIT_PNG) == 0) {
        std::fprintf(stderr, "assetgen: SDL start-up failed: %s\n", SDL_GetError());
        return 1;
    }
    TTF_Init();
    Writer out;
    out.root = fs::path(argv[1]);

    // Card pictures, one per id, and the opponents' preview portraits.
    std::vector<std::string> ids = CatalogueIds();
    // The [=] captures copy the id into each job, so a job does not depend on the loop variable
    // that is gone by the time it runs.
    for (const auto& id : ids) {
        out.Png("Images/" + id, [=] { return CardPicture(id, 348, 300); });
        out.Png("BattlePreview/" + id, [=] { return Portrait(id, 480, 600); });
    }
    out.Png("Images/DefaultEnemyAvatarCard", [=] { return CardPicture("DefaultEnemyAvatarCard", 348, 300); });
    // The jobs copy only the pointer, which stays valid because string literals live as long as
    // the program.
    for (const char* name : {"DefaultEnemyAvatarCard", "Morvëk", "Tissane", "Kaldo", "Doskä", "HárbeinDimmed", "DraftBattle0",
                             "DraftBattle1", "DraftBattle2"})
        out.Png(std::string("BattlePreview/") + name, [=] { return Portrait(name, 480, 600); });

    // Portraits of the conversations' speakers.
    // Named characters are drawn as busts; creatures of the catalogue keep their preview portrait.
    for (const char* name : kDialogueCast) {
        // Catalogue ids are told apart by containing "Creature", so a named character must not
        // have that word in its name.
        bool creature = std::string(name).find("Creature") != std::string::npos;
        out.Png(std::string("Dialogue/") + name, [=] { return creature ? Portrait(name, 480, 600) : Bust(LookOf(name), 480, 600); });
    }

    // The still pictures of the victory and defeat screens.
    out.Png("Images/UI/VictoryEmblem", [=] { return Emblem(true, 600); });
    out.Png("Images/UI/DefeatEmblem", [=] { return Emblem(false, 600); });

    // Battle pictures: a landscape per battle, tinted by its realm.
    const uint32_t realmTints[] = {0xE0B12E, 0xC8382C, 0x2F6FC0, 0x3E9B47, 0x5B3F72, 0x9A7ACC};
    for (int b = 1; b <= 50; ++b) {
        // The battles split into 1-5, 6-15, 16-25, 26-35, 36-45 and 46-50. Battle 26, for
        // instance, gives realm 3 and the tint 0x3E9B47.
        int realm = b > 45 ? 5 : b > 35 ? 4 : b > 25 ? 3 : b > 15 ? 2 : b > 5 ? 1 : 0;
        // This has to stay an array: [=] copies its characters into the job, whereas a pointer to
        // it would dangle once the loop moves on.
        char name[32];
        std::snprintf(name, sizeof name, "Battle%02d", b);
        out.Png(std::string("Images/") + name, [=] { return Background(HashId(name), Color::Hex(realmTints[realm]), 960, 540); });
    }

    // Card furniture per faction.
    for (FactionArt f : kFactions) {
        std::string n = FactionName(f);
        out.Png("Images/UI/CardFrame" + n, [=] { return CardFrame(f, false); });
        out.Png("Images/UI/CardFrameLegend" + n, [=] { return CardFrame(f, true); });
        out.Png("Images/UI/FactionIcon" + n, [=] { return FactionIcon(f, 128); });
        out.Png("Images/UI/Fort" + n, [=] { return Fort(f, false, 240, 300); });
        out.Png("Images/UI/FortFallen" + n, [=] { return Fort(f, true, 240, 300); });
        out.Png("Images/UI/Die" + n, [=] { return Die(f, 160); });
        out.Png("Images/UI/CostBadge" + n, [=] { return Badge(PaletteOf(f).main, 96); });
    }
    out.Png("Images/UI/CardBack", [=] { return CardBack(); });
    out.Png("Images/UI/PowerBadge", [=] { return Badge(Color::Hex(0xB8322A), 96); });
    out.Png("Images/UI/HPBadge", [=] { return Badge(Color::Hex(0x2F8A3E), 96); });
    out.Png("Images/UI/Board", [=] { return Board(1920, 1080); });
    out.Png("Images/UI/Title", [=] { return TitleArt(1920, 1080); });
    out.Png("Images/UI/TitleLogo", [=] { return TitleLogo(240, FindFont()); });
    // A fixed number stands where the battles pass a hash of their name, so this background is the
    // same on each run.
    out.Png("Images/UI/MenuBackground", [=] { return Background(31337, Color::Hex(0x6A4A2A), 1920, 1080); });
    out.Png("Images/UI/Panel", [=] { return Panel(256, 256, false); });
    out.Png("Images/UI/PanelGold", [=] { return Panel(256, 256, true); });
    out.Png("Images/UI/Button", [=] { return Button(360, 110, Color::Hex(0x8A6A2E)); });
    out.Png("Images/UI/ButtonBlue", [=] { return Button(360, 110, Color::Hex(0x2F6FC0)); });
    out.Png("Images/UI/ButtonRed", [=] { return Button(360, 110, Color::Hex(0xA8302A)); });
    out.Png("Images/UI/ArrowHead", [=] { return ArrowHead(128); });
    out.Png("Images/UI/ArrowBody", [=] { return ArrowBody(64, 64); });
    out.Png("Images/UI/Slot", [=] { return SlotFrame(200, 260); });
    out.Png("Images/UI/Glow", [=] { return Glow(256, Color::Hex(0xFFD34D)); });
    // These paths must differ from those queued above, or two workers could write the same file at
    // once.
    for (auto& [path, draw] : CardWidgetArt()) out.Png(path, draw);

    // Sounds: bank folders, two or three variants of each effect, and the music loops.
    struct Bank {
        const char* bank;
        std::vector<const char*> names;
        // Applies to each name in the bank. Takes count from 1, giving files such as
        // "Audio/Battle/Heal_3".
        int variants;
    };
    // The banks come to 12, 6 and 42 files, 60 effects in all. Each name serves both as the file
    // name, spaces included, and as the key given to SynthEffect.
    const Bank banks[] = {
        {"SFX", {"PressButton", "Hover", "SelectItem", "TestVolume", "Victory", "Defeat"}, 2},
        {"UI", {"Info PopUp Open", "Info PopUp Close", "Cannot Play Card"}, 2},
        {"Battle",
         {"EndTurn", "Block", "FortDamage", "Heal", "Damage", "DamageByEnemy", "DrawCard", "DiscardCard", "PlayCard", "Summon",
          "DiceRoll", "DiceChangeNumber", "Attack", "StartGame"},
         3},
    };
    for (const auto& b : banks)
        for (const char* n : b.names)
            for (int v = 1; v <= b.variants; ++v)
                out.Wav(std::string("Audio/") + b.bank + "/" + n + "_" + std::to_string(v), [=] { return SynthEffect(n, v); });
    // Each realm gets a story and a battle piece of 32 seconds. The spelling goes into both the
    // path and the name given to SynthMusic, so the two change together.
    for (const char* realm : {"Alfheim", "Musphelheim", "Midgard", "Vanaheim", "Helheim", "Asgard"}) {
        out.Wav(std::string("Audio/Music/Story") + realm + "_1", [=] { return SynthMusic(std::string("Story") + realm, 32); });
        out.Wav(std::string("Audio/Music/Battle") + realm + "_1", [=] { return SynthMusic(std::string("Battle") + realm, 32); });
    }
    out.Wav("Audio/Music/MainMenu_1", [=] { return SynthMusic("MainMenu", 32); });

    // Nothing has been drawn or written up to this point, and the counters mean something only
    // after this returns.
    out.Run();
    std::printf("assetgen: %d files written to %s\n", out.written.load(), argv[1]);
    TTF_Quit();
    IMG_Quit();
    SDL_Quit();
    // One failed file is enough for a non-zero exit, though the other jobs still run and their
    // files stay.
    return out.failures == 0 ? 0 : 1;
}
