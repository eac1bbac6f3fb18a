// Every control of every shell screen whole and pressable at every screen shape: each active
// button, toggle, slider, dropdown and text field lies inside the screen, is not drawn under
// another control, and a press anywhere on it reaches it. The screens are opened as the game
// opens them and looked at after their animations.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <ostream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/sdl/controls.h"
#include "engine/sdl/widgets.h"
#include "game/battle.h"
#include "game/room.h"
#include "game/room_battle.h"
#include "game/run_data.h"
#include "shell/adventure_menu.h"
#include "shell/all_cards_menu.h"
#include "shell/collection_menu.h"
#include "shell/dialogue_menu.h"
#include "shell/draft_menu.h"
#include "shell/end_game.h"
#include "shell/main_menu.h"
#include "shell/popup.h"
#include "shell/settings_menu.h"
#include "shell/ui_events.h"
#include "shell/widgets/discover_menu.h"
#include "support/screen_pointer.h"
#include "support/screen_rects.h"
#include "support/shell_harness.h"

namespace fb {
namespace {

using engine::Node;
using engine::Rect;

struct Shape {
    int w, h;
};

std::string ShapeName(Shape s) { return std::to_string(s.w) + "x" + std::to_string(s.h); }
void PrintTo(const Shape& s, std::ostream* out) { *out << ShapeName(s); }

const Shape kShapes[] = {{1080, 2340}, {768, 1024}, {800, 1024}, {768, 900}, {1024, 768}, {960, 540},
                         {1280, 720}, {1920, 1080}, {3840, 2160}, {2340, 1080}};

// Overlaps still open, each being mended on its own screen. A row names the view, the control (its
// node name), the shapes where it shows ("" for all) and what lies over it; remove the row when
// the screen is mended (a row that no longer fails fails the test, so the table stays true).
struct KnownOverlap {
    const char* view;
    const char* control;
    const char* shapes;  // "" or a list like "1080x2340 768x1024"
    const char* what;
};
const KnownOverlap kKnownOverlaps[] = {
    {"", "", "", "none open: a blank row keeps the table"},
};

bool Listed(const char* shapes, const std::string& shape) {
    if (!*shapes) return true;
    std::istringstream in(shapes);
    for (std::string s; in >> s;)
        if (s == shape) return true;
    return false;
}

Rect ScreenRect(const engine::Scene& scene, const Node& n) { return ScreenRectOf(scene, n); }

Rect Intersection(const Rect& a, const Rect& b) {
    const float x0 = std::max(a.x, b.x), y0 = std::max(a.y, b.y);
    const float x1 = std::min(a.x + a.width, b.x + b.width), y1 = std::min(a.y + a.height, b.y + b.height);
    return {x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

bool Inside(const Rect& inner, const Rect& outer, float slack = 1.0f) {
    return inner.x >= outer.x - slack && inner.y >= outer.y - slack && inner.x + inner.width <= outer.x + outer.width + slack &&
           inner.y + inner.height <= outer.y + outer.height + slack;
}

// Seen by the player: no canvas group above it is faded out.
bool Visible(const Node& n) {
    for (const Node* at = &n; at; at = at->Parent())
        if (auto* g = at->GetComponent<engine::CanvasGroup>(); g && g->Enabled() && g->alpha <= 0.01f) return false;
    return true;
}

struct Control {
    const Node* node;
    Rect rect;
};

// The active nodes in drawing order.
void DrawOrder(const Node& n, std::vector<const Node*>& out) {
    if (!n.ActiveSelf()) return;
    out.push_back(&n);
    for (const auto& c : n.Children()) DrawOrder(*c, out);
}

// Looks at the controls on screen now and reports every fault, as "control: what".
struct ControlsCheck {
    ShellHarness& h;
    ScreenPointer& p;
    Shape shape;
    std::set<std::pair<std::string, std::string>> seen;  // (view, control) faults found

    std::vector<std::string> Faults(const std::vector<const Node*>& roots) {
        engine::Scene& scene = h.app->GetScene();
        const Rect screen{0, 0, float(shape.w), float(shape.h)};
        std::vector<Control> controls;
        std::vector<std::string> faults;
        for (engine::Selectable* s : scene.Root().GetComponentsInChildren<engine::Selectable>()) {
            const Node* n = s->GetNode();
            if (!s->Enabled() || !n->HasRect() || !Visible(*n)) continue;
            if (std::none_of(roots.begin(), roots.end(), [n](const Node* r) { return n == r || n->IsChildOf(r); })) continue;
            if (dynamic_cast<engine::Scrollbar*>(s)) continue;  // drawn by its scroll view
            const Rect r = ScreenRect(scene, *n);
            if (r.width < 1 || r.height < 1) continue;
            // A control in a scrolled list counts where the list shows it whole.
            bool clipped = false;
            for (const Node* at = n->Parent(); at && !clipped; at = at->Parent())
                if (at->HasRect() && at->GetComponent<engine::RectMask>()) clipped = !Inside(r, ScreenRect(scene, *at));
            if (clipped) continue;
            controls.push_back({n, r});
        }
        std::vector<const Node*> order;
        DrawOrder(scene.Root(), order);
        for (const Control& c : controls) {
            const std::string name = c.node->Name();
            // No picture drawn after it lies over a tenth of it or more.
            auto after = std::find(order.begin(), order.end(), c.node);
            while (after != order.end() && (*after == c.node || (*after)->IsChildOf(c.node))) ++after;
            for (auto it = after; it != order.end(); ++it) {
                auto* img = (*it)->GetComponent<engine::Image>();
                if (!img || !img->Enabled() || img->color.a <= 0.01f || !(*it)->HasRect() || !Visible(**it)) continue;
                const Rect both = Intersection(c.rect, ScreenRect(scene, **it));
                if (both.width * both.height > 0.1f * c.rect.width * c.rect.height) faults.push_back(name + ": drawn over by " + (*it)->Name());
            }
            if (!Inside(c.rect, screen)) faults.push_back(name + ": reaches past the screen's edge");
            for (const Control& o : controls) {
                if (&o == &c || c.node->IsChildOf(o.node) || o.node->IsChildOf(c.node)) continue;
                const Rect both = Intersection(c.rect, o.rect);
                if (both.width > 1 && both.height > 1 && &o > &c) faults.push_back(name + ": overlaps " + o.node->Name());
            }
            // A press anywhere on it (a 3 x 3 grid of points, clear of the rounded corners)
            // reaches it, not something drawn over it.
            const Rect on = Intersection(c.rect, screen);
            for (float fx : {0.2f, 0.5f, 0.8f})
                for (float fy : {0.2f, 0.5f, 0.8f}) {
                    const engine::Vec2 at{on.x + on.width * fx, on.y + on.height * fy};
                    Node* hit = h.app->Pointers().Raycast(scene, at);
                    if (hit && hit != c.node && !hit->IsChildOf(c.node) && !c.node->IsChildOf(hit)) {
                        faults.push_back(name + ": under " + hit->Name());
                        fx = fy = 2;  // one line for the control
                    }
                }
        }
        std::sort(faults.begin(), faults.end());
        faults.erase(std::unique(faults.begin(), faults.end()), faults.end());
        return faults;
    }

    // Expects the view's controls whole, apart from the known overlaps.
    void Expect(const std::string& view, const std::vector<const Node*>& roots) {
        SCOPED_TRACE(view + " at " + ShapeName(shape));
        for (const std::string& fault : Faults(roots)) {
            const std::string control = fault.substr(0, fault.find(':'));
            bool known = false;
            for (const KnownOverlap& k : kKnownOverlaps)
                if (view == k.view && control == k.control && Listed(k.shapes, ShapeName(shape))) known = true;
            if (known)
                seen.insert({view, control});
            else
                ADD_FAILURE() << fault;
        }
    }

    // Every known overlap for this shape among the views looked at was met.
    void ExpectKnownOverlapsStillThere(const std::set<std::string>& views) {
        for (const KnownOverlap& k : kKnownOverlaps)
            if (*k.view && views.count(k.view) && Listed(k.shapes, ShapeName(shape)) && !seen.count({k.view, k.control}))
                ADD_FAILURE() << k.view << " " << k.control << " at " << ShapeName(shape)
                              << " is whole now: remove its row from the known overlaps";
    }
};

struct ControlsWhole : ::testing::TestWithParam<Shape> {
    // Nothing here needs pictures; without them the screen keeps the size set here.
    explicit ControlsWhole(bool testMode = false) : h(true, testMode), p(*h.app), check{h, p, GetParam(), {}} {
        h.app->SetRendering(false);
        h.app->GetScene().SetScreenSize({float(GetParam().w), float(GetParam().h)});
        h.RunUntil(3.5);  // the title after its opening
    }
    ~ControlsWhole() override { engine::TermStore::Main().Clear(); }
    MenuControl& mc() { return *h.control; }
    void Wait(double seconds) {
        const double until = h.app->Time() + seconds;
        while (h.app->Time() + 1e-9 < until) p.Frame();
    }
    template <class M>
    void Publish(const M& m) {
        engine::MessageBroker::Instance().Publish(m);
        Wait(1.0);
    }
    // Looks at the controls of the screens named, which are on top.
    template <class... Menus>
    void Look(const std::string& view) {
        views.insert(view);
        check.Expect(view, {mc().GetMenu<Menus>()->GetNode()...});
    }
    void LookAtPopup(const std::string& view) {
        views.insert(view);
        ASSERT_TRUE(mc().currentPopup);
        check.Expect(view, {mc().currentPopup->GetNode()});
    }
    // A campaign run with `done` battles won, in the middle of a fight against the next one.
    std::shared_ptr<RunData> Campaign(int done, bool fighting) {
        auto run = std::make_shared<RunData>();
        run->BeginRun();
        run->battlesCompleted = done;
        if (fighting) {
            run->currentRoom = Room::Create(RoomBattle::GetAllBattles()[size_t(done)]->GetUniqueID());
            run->battle = std::make_shared<Battle>();
        }
        mc().runData = run;
        return run;
    }
    // A press as a player makes it, on a control shown whole without scrolling.
    void Press(const engine::Component* control) {
        ASSERT_TRUE(control);
        EXPECT_TRUE(p.Reaches(control->GetNode())) << control->GetNode()->Name() << " cannot be pressed";
        p.Click(control->GetNode());
    }
    VisibleDeck* FirstDeckTile(CollectionMenu& menu) {
        for (VisibleCard* vc : menu.ActiveGridWidgets())
            if (auto* vd = dynamic_cast<VisibleDeck*>(vc); vd && vd->editButton && vd->editButton->GetNode()->ActiveInHierarchy()) return vd;
        return nullptr;
    }

    ShellHarness h;
    ScreenPointer p;
    ControlsCheck check;
    std::set<std::string> views;
};

TEST_P(ControlsWhole, CampaignScreens) {
    Look<MainMenu>("title");

    Campaign(6, false);
    mc().HideSubMenus();
    Publish(UIEventShowAdventureMenu{});
    auto* adventure = mc().GetMenu<AdventureMenu>();
    ASSERT_TRUE(adventure->IsOpen());
    Look<AdventureMenu, RealmsMenu>("adventure");

    // The collection of the run: the deck list, the editor, the deletion question.
    auto* collection = mc().GetMenu<CollectionMenu>();
    Press(adventure->deckBuilderButton);
    Wait(1.0);
    ASSERT_TRUE(collection->IsOpen());
    Look<CollectionMenu>("deck list");
    VisibleDeck* tile = FirstDeckTile(*collection);
    ASSERT_TRUE(tile);
    Press(tile->editButton);
    Wait(0.5);
    ASSERT_TRUE(collection->editingDeck) << "the Edit button opens its deck";
    p.MoveAway();
    Look<CollectionMenu>("deck editor");
    Press(collection->backButton);
    Wait(0.5);
    tile = FirstDeckTile(*collection);
    ASSERT_TRUE(tile);
    Press(tile->deleteButton);
    Wait(0.5);
    ASSERT_TRUE(mc().currentPopup) << "Delete asks first";
    LookAtPopup("popup");
    Press(mc().currentPopup->buttonFalse);
    Wait(0.5);
    Press(collection->backButton);
    Wait(0.5);

    mc().HideSubMenus();
    Publish(UIEventShowSettings{true});
    Look<SettingsMenu>("settings");

    // The end of a won fight: the victory screen, the reward panel, the conversation after it.
    mc().HideSubMenus();
    Campaign(6, true);
    UIEventPlayVictoryAnimation won;
    won.action = [] { engine::MessageBroker::Instance().Publish(UIEventShowVictory{}); };
    Publish(won);
    auto* victory = mc().GetMenu<VictoryMenu>();
    ASSERT_TRUE(victory->IsOpen());
    Look<VictoryMenu>("victory");
    Press(victory->continueButton);
    Wait(1.0);
    auto* rewards = mc().GetMenu<DiscoverMenu>();
    ASSERT_TRUE(rewards->IsOpen());
    p.MoveAway();
    Look<DiscoverMenu>("rewards");
    Press(rewards->confirmButton);
    Wait(1.0);
    if (mc().GetMenu<DialogueMenu>()->IsOpen()) Look<DialogueMenu>("dialogue");

    mc().HideSubMenus();
    Campaign(6, true);
    UIEventPlayDefeatAnimation lost;
    lost.action = [] { engine::MessageBroker::Instance().Publish(UIEventShowDefeat{}); };
    Publish(lost);
    ASSERT_TRUE(mc().GetMenu<DefeatMenu>()->IsOpen());
    Look<DefeatMenu>("defeat");

    mc().HideSubMenus();
    UIEventShowPreBattleDialogue talk;
    talk.nextBattle = RoomBattle::GetAllBattles()[6];
    Publish(talk);
    if (mc().GetMenu<DialogueMenu>()->IsOpen()) Look<DialogueMenu>("dialogue");

    check.ExpectKnownOverlapsStillThere(views);
}

TEST_P(ControlsWhole, DraftAndGallery) {
    mc().HideSubMenus();
    Publish(UIEventShowDraftMenu{});
    auto* draft = mc().GetMenu<DraftMenu>();
    ASSERT_TRUE(draft->IsOpen());
    Look<DraftMenu>("draft");
    ASSERT_FALSE(draft->choiceVCs.empty());
    p.Click(draft->choiceVCs[0]->GetNode());
    Wait(0.5);
    p.MoveAway();
    Look<DraftMenu>("draft");

    mc().HideSubMenus();
    Publish(UIEventShowAllCards{});
    ASSERT_TRUE(mc().GetMenu<AllCardsMenu>()->IsOpen());
    Look<AllCardsMenu>("gallery");
    check.ExpectKnownOverlapsStillThere(views);
}

INSTANTIATE_TEST_SUITE_P(EveryShape, ControlsWhole, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& i) { return ShapeName(i.param); });

// Test mode adds the title's test buttons, the settings screen's debug tools and the
// collection of every card.
struct ControlsWholeInTestMode : ControlsWhole {
    ControlsWholeInTestMode() : ControlsWhole(true) {}
};

TEST_P(ControlsWholeInTestMode, TitleSettingsAndCollection) {
    Look<MainMenu>("test title");
    mc().HideSubMenus();
    Publish(UIEventShowSettings{false});
    Look<SettingsMenu>("test settings");
    mc().HideSubMenus();
    Publish(UIEventShowCollection{});
    Look<CollectionMenu>("test deck list");
    check.ExpectKnownOverlapsStillThere(views);
}

INSTANTIATE_TEST_SUITE_P(EveryShape, ControlsWholeInTestMode, ::testing::ValuesIn(kShapes),
                         [](const ::testing::TestParamInfo<Shape>& i) { return ShapeName(i.param); });

}  // namespace
}  // namespace fb
