// Fortbreak: the game executable. Parses the flags, starts the platform layer and shows the
// start scene. Until the application shell plugs in its start-up, the start scene is a small
// demonstration of the interface layer.
#include <cstdio>
#include <string>
#include <vector>

#include "engine/sdl/app.h"
#include "engine/sdl/widgets.h"

namespace {

using namespace fb::engine;

class Spin : public ComponentOf<Spin> {
public:
    float degreesPerSecond = 30;
    void Update(float dt) override {
        auto e = GetNode()->LocalEulerAngles();
        e.z += degreesPerSecond * dt;
        GetNode()->SetLocalEulerAngles(e);
    }
};

Node* Panel(Node* parent, const char* name, Vec2 pos, Vec2 size, Color c) {
    Node* n = parent->AddRectChild(name);
    n->SetSizeDelta(size);
    n->SetAnchoredPosition(pos);
    n->AddComponent<Image>(nullptr, c);
    return n;
}

void BuildDemo(Scene& scene) {
    Node* canvas = scene.CreateCanvas("Canvas");
    Node* bg = canvas->AddRectChild("Background");
    bg->StretchToParent();
    bg->AddComponent<Image>(nullptr, Color::Hex(0x2B2F3A));
    const Color factions[] = {Color::Hex(0xC8382C), Color::Hex(0x3E9B47), Color::Hex(0x5B3F72), Color::Hex(0x2F6FC0),
                              Color::Hex(0xE0B12E)};
    const char* names[] = {"Ember Imp", "Grove Warden", "Grave Whisper", "Tide Caller", "Sun Herald"};
    for (int i = 0; i < 5; ++i) {
        Node* card = Panel(canvas, names[i], {-1200.0f + 600.0f * i, -300}, {400, 650}, factions[i]);
        card->SetLocalEulerAngles({0, 0, 6.0f - 3.0f * i});
        Panel(card, "Art", {0, 110}, {340, 300}, Color::Hex(0x1B1D24));
        Node* name = card->AddRectChild("Name");
        name->SetSizeDelta({360, 70});
        name->SetAnchoredPosition({0, -80});
        auto* t = name->AddComponent<RichText>(names[i], 44);
        t->alignment = TextAlign::Center;
        Node* rules = card->AddRectChild("Rules");
        rules->SetSizeDelta({350, 200});
        rules->SetAnchoredPosition({0, -210});
        auto* rt = rules->AddComponent<RichText>("<color=#FFD34D>Warcry:</color> deal 1 damage to a <b>random</b> enemy creature.", 30);
        rt->alignment = TextAlign::Top;
    }
    Node* emblem = Panel(canvas, "Emblem", {0, 600}, {260, 260}, Color::Hex(0xE0B12E));
    emblem->AddComponent<Spin>();
    Node* title = canvas->AddRectChild("Title");
    title->SetSizeDelta({2400, 200});
    title->SetAnchoredPosition({0, 880});
    auto* tt = title->AddComponent<RichText>("<b>Fortbreak</b>", 140);
    tt->alignment = TextAlign::Center;
    tt->color = Color::Hex(0xF7DE86);
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv, argv + argc);
    std::string error;
    auto options = ParseAppOptions(args, &error);
    if (!options) {
        std::fprintf(stderr, "fortbreak: %s\n%s", error.c_str(), AppUsage().c_str());
        return 2;
    }
    App app(*options);
    if (!app.Start()) return 1;
    BuildDemo(app.GetScene());
    return app.Run();
}
