// Every screen of the shipped menus and HUD laid out at 16:9 and 4:3, at 720 and 1080 lines, with
// the fonts the renderer draws with: no shown text or button overlaps another, no text runs out of
// its box, lies under a picture drawn over it or is too faint on the picture behind it, and the HUD
// stays clear of the banner's band at the top and bottom. The HUD is checked with every level's
// objective and hint read from the scene.
#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "app/GameSetup.h"
#include "engine/content/ContentPaths.h"
#include "engine/render/GlRenderer.h"
#include "engine/render/TextFit.h"
#include "engine/render/UiLayout.h"
#include "gameplay/GamePlayHandler.h"
#include "platform/UI.h"

namespace {
struct Screen {
    int width, height;
};
constexpr Screen kScreens[] = {{1280, 720}, {1920, 1080}, {1024, 768}, {1440, 1080}};
// A banner is 50 points high at 720 lines, across the top or the bottom.
constexpr float kBannerPoints = 50;

// One thing that must not collide with another. For a button the rectangle is its whole box, for a
// text only the area its letters take; the object is kept so that parents and children can be told
// apart from strangers.
struct Item {
    std::string what;
    const GameObject* object;
    ScreenRect rect;
    bool text;
};

// Boxes that touch or share up to one pixel do not count, so rounding raises no false alarm. With
// a ending at x = 100, a box starting at 99 passes (99 + 1 is not below 100), while one starting
// at 98.5 overlaps.
bool Overlap(const ScreenRect& a, const ScreenRect& b) {
    constexpr float kSlack = 1;
    return a.x + kSlack < b.x + b.w && b.x + kSlack < a.x + a.w && a.y + kSlack < b.y + b.h && b.y + kSlack < a.y + a.h;
}

// Walks up the parents starting from the object itself, so an object counts as below itself.
bool Below(const GameObject* object, const GameObject* ancestor) {
    for (; object; object = object->parent())
        if (object == ancestor) return true;
    return false;
}

// Relative luminance and contrast as screens are judged for reading: 3 to 1 at least for UI text.
constexpr double kMinContrast = 3.0;
// Each channel is made linear before weighting. The weights add up to 1, so black gives 0 and
// white 1; alpha plays no part.
double Luminance(Color c) {
    auto channel = [](float v) { return v <= 0.03928f ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4); };
    return 0.2126 * channel(c.r) + 0.7152 * channel(c.g) + 0.0722 * channel(c.b);
}
// The order of the arguments does not matter. The result runs from 1 for equal luminance to 21 for
// white on black (1.05 / 0.05).
double Contrast(Color a, Color b) {
    const double la = Luminance(a), lb = Luminance(b);
    return (std::max(la, lb) + 0.05) / (std::min(la, lb) + 0.05);
}

std::string Describe(const ScreenRect& r) {
    return "(" + std::to_string(int(r.x)) + "," + std::to_string(int(r.y)) + " " + std::to_string(int(r.w)) + "x" +
           std::to_string(int(r.h)) + ")";
}

// Loads a scene of the real content, arranges it by hand and measures it. Load must come first,
// since the other helpers look objects up in the game it makes; Items then lists what is on screen
// at one size, and Check runs that over all sizes.
class LayoutTest : public ::testing::Test {
protected:
    void Load(const char* scene) {
        EngineOptions options;
        options.logSink = [](const LogEntry&) {};
        game = MakeGame(options, ContentPaths::Root());
        ASSERT_TRUE(game.engine->LoadSceneImmediately(scene));
    }
    // Throws on a wrong path, so the test fails with the path in its message instead of following
    // a null pointer.
    GameObject& At(const char* path) {
        GameObject* object = game.engine->Find(path);
        if (!object) throw std::runtime_error(std::string("no object ") + path);
        return *object;
    }
    // Shows an object as the player sees it once its pop-in tween is over.
    GameObject& Show(const char* path, bool shown = true) {
        GameObject& object = At(path);
        object.SetActive(shown);
        Grow(object);
        return object;
    }
    // Scales the object and its descendants up to full size by hand, because a panel waiting for
    // its tween may be scaled to nothing and would be measured as such. Scales of 0.99 and more
    // are left as they are.
    static void Grow(GameObject& object) {
        if (object.transform().localScale().x < 0.99f) object.transform().SetLocalScale({1, 1, 1});
        for (GameObject* child : object.children()) Grow(*child);
    }
    void SetText(const char* path, const std::string& text) { At(path).GetComponent<Text>()->SetText(text); }

    // What the player sees on top: everything drawn after the last picture that covers the screen.
    std::vector<Item> Items(const Screen& screen, std::vector<std::string>& problems) {
        layout.Build(*game.engine, screen.width, screen.height);
        const auto& elements = layout.elements();
        std::size_t first = 0;
        // Elements come in drawing order, so a later covering picture replaces an earlier one: if
        // elements 4 and 9 both fill the screen, the list starts at 10.
        for (std::size_t i = 0; i < elements.size(); ++i) {
            const UiElement& e = elements[i];
            if (e.image && e.image->color().a >= 0.5f && e.rect.x <= 0 && e.rect.y <= 0 &&
                e.rect.x + e.rect.w >= screen.width && e.rect.y + e.rect.h >= screen.height)
                first = i + 1;
        }
        std::vector<Item> items;
        for (std::size_t i = first; i < elements.size(); ++i) {
            const UiElement& e = elements[i];
            const std::string path = e.object->Path();
            // A button and its label both become items; Check later passes over such pairs because
            // one is below the other.
            if (e.button) items.push_back({path, e.object, e.rect, false});
            if (!e.text || e.text->text().empty() || e.text->color().a <= 0) continue;
            const FittedText& fit = fitter.Fit(e.text->text(), e.text->fontSize(), e.pixelsPerUnit, e.rect.w, e.rect.h);
            // The text is taken as centred in its box: 120 pixels of text in a box 200 wide at x =
            // 100 cover 140 to 260. Using this area lets a wide, mostly empty box reach over a
            // neighbour without a report.
            const ScreenRect ink{e.rect.x + (e.rect.w - fit.width) / 2, e.rect.y + (e.rect.h - fit.height) / 2,
                                 float(fit.width), float(fit.height)};
            if (!fit.fits) problems.push_back(path + " \"" + e.text->text() + "\" does not fit its box " + Describe(e.rect));
            items.push_back({path + " \"" + e.text->text() + "\"", e.object, ink, true});
            // The picture the text is read on: the last solid one drawn before it under its middle.
            const float cx = ink.x + ink.w / 2, cy = ink.y + ink.h / 2;
            // Counts down from i to first. The test comes before the decrement, so the unsigned
            // index ends correctly even when first is 0.
            for (std::size_t j = i + 1; j-- > first;) {
                const UiElement& under = elements[j];
                if (j == i || !under.image || under.image->color().a < 0.5f || !under.rect.Contains(cx, cy)) continue;
                if (Contrast(e.text->color(), under.image->color()) < kMinContrast)
                    problems.push_back(path + " \"" + e.text->text() + "\" is hard to read on " + under.object->Path());
                // Only the nearest solid picture counts, since it hides the ones behind it.
                break;
            }
            // A picture drawn later over the text hides part of it.
            for (std::size_t j = i + 1; j < elements.size(); ++j) {
                const UiElement& over = elements[j];
                // The bar is lower than for a background: a picture at 0.4 alpha already dims the
                // text under it. Pictures on the text's own object or its ancestors are let pass.
                if (over.image && over.image->color().a > 0.3f && !Below(e.object, over.object) &&
                    Overlap(over.rect, ink))
                    problems.push_back(path + " lies under " + over.object->Path());
            }
        }
        return items;
    }

    // Returns one line per problem, prefixed with the given name and the screen size, or an empty
    // list when the layout holds. The hud flag adds the banner test, which menus and panels do
    // without.
    std::vector<std::string> Check(const char* what, bool hud) {
        std::vector<std::string> problems;
        for (const Screen& screen : kScreens) {
            std::vector<std::string> found;
            const std::vector<Item> items = Items(screen, found);
            for (std::size_t i = 0; i < items.size(); ++i) {
                const Item& a = items[i];
                const ScreenRect whole{0, 0, float(screen.width), float(screen.height)};
                // One pixel of leeway at the edges, matching the slack in Overlap.
                if (a.rect.x < -1 || a.rect.y < -1 || a.rect.x + a.rect.w > whole.w + 1 || a.rect.y + a.rect.h > whole.h + 1)
                    found.push_back(a.what + " leaves the screen " + Describe(a.rect));
                // Starting after i visits each pair once, so a collision is reported a single time
                // per screen.
                for (std::size_t j = i + 1; j < items.size(); ++j) {
                    const Item& b = items[j];
                    if (Below(a.object, b.object) || Below(b.object, a.object)) continue;
                    if (Overlap(a.rect, b.rect))
                        found.push_back(a.what + " " + Describe(a.rect) + " overlaps " + b.what + " " + Describe(b.rect));
                }
                if (!hud) continue;
                // The band grows with the height of the screen: 50 pixels at 720 lines, 75 at
                // 1080.
                const float band = kBannerPoints * float(screen.height) / 720.0f;
                const ScreenRect top{0, 0, float(screen.width), band}, bottom{0, screen.height - band, float(screen.width), band};
                if (Overlap(a.rect, top) || Overlap(a.rect, bottom)) found.push_back(a.what + " lies in the banner's band");
            }
            for (const std::string& problem : found)
                problems.push_back(std::string(what) + " at " + std::to_string(screen.width) + "x" +
                                   std::to_string(screen.height) + ": " + problem);
        }
        return problems;
    }

    static std::string Join(const std::vector<std::string>& lines) {
        std::string out;
        for (const std::string& line : lines) out += line + "\n";
        return out;
    }

    Game game;
    UiLayout layout;
    // Must stay declared before the fitter, which is built from it; members are initialised in the
    // order of declaration.
    FontSet fonts{GlRenderer::kDefaultFont};
    TextFitter fitter{fonts};
};

TEST_F(LayoutTest, MainMenuAndItsPanels) {
    Load("MainMenu");
    std::vector<std::string> problems = Check("menu", false);
    const char* panels[] = {"Canvas/SettingsPanel", "Canvas/ExitPanel", "Canvas/RateUsPanel", "Canvas/MoreGamesPanel",
                            "Canvas/PrivacyPanel"};
    // One panel at a time: each is hidden again, so that it neither covers nor collides with the
    // next.
    for (const char* panel : panels) {
        Show(panel);
        for (const std::string& p : Check(panel, false)) problems.push_back(p);
        Show(panel, false);
    }
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST_F(LayoutTest, SplashAndLoadingPanels) {
    Load("Loading");
    std::vector<std::string> problems;
    for (const char* panel : {"Canvas/SplashPanel", "Canvas/LoadingPanel"}) {
        Show(panel);
        for (const std::string& p : Check(panel, false)) problems.push_back(p);
        Show(panel, false);
    }
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST_F(LayoutTest, HudInPlayWithEveryLevelsTexts) {
    Load("GamePlay");
    // These parts are all shown together, the most crowded state, so any two that could meet are
    // compared.
    const char* shown[] = {"Canvas/HUD/PickBtn", "Canvas/HUD/NextTaskBtn", "Canvas/HUD/HintBtn", "Canvas/HUD/HintArrow",
                           "Canvas/HUD/ObjectivePanel", "Canvas/HUD/HintPanel"};
    for (const char* path : shown) Show(path);
    const auto* director = At("Director").GetComponent<GamePlayHandler>();
    ASSERT_NE(director, nullptr);
    // Without modes the loops below would check nothing and the test would pass.
    ASSERT_FALSE(director->GameModes.empty());
    std::vector<std::string> problems;
    int levels = 0;
    for (const Modes& mode : director->GameModes)
        for (const Levels& level : mode.GameLevels) {
            ++levels;
            // A level has up to two objectives and each is laid out separately, so a level with
            // both is measured twice at each of the four sizes.
            for (const std::string* objective : {&level.LevelObjective, &level.levelObj2}) {
                if (objective->empty()) continue;
                SetText("Canvas/HUD/ObjectivePanel/ObjectiveText", *objective);
                SetText("Canvas/HUD/HintPanel/HintText", level.hintText.empty() ? "A hint" : level.hintText);
                for (const std::string& p : Check("HUD", true)) problems.push_back(p);
            }
        }
    // Keeps the test from passing on content that loaded with only a few levels.
    EXPECT_GE(levels, 20);
    EXPECT_TRUE(problems.empty()) << Join(problems);
}

TEST_F(LayoutTest, OutcomeAndPausePanels) {
    Load("GamePlay");
    std::vector<std::string> problems;
    const char* panels[] = {"Canvas/HUD/PausePanel", "Canvas/HUD/LevelFailedPanel", "Canvas/HUD/LevelCompletePanel",
                            "Canvas/HUD/ContinuePanel"};
    // A level's spoken line may still be on screen when the game is paused or ends: it stays behind.
    Show("Canvas/HUD/DialoguePanel");
    SetText("Canvas/HUD/DialoguePanel/DialogueText", "The garden gate in the far corner is open. Reach it unseen.");
    for (const char* panel : panels) {
        Show(panel);
        // The button sits beside the panel under the HUD, not inside it, so showing the panel does
        // not bring it along. It is not hidden afterwards, which is harmless only while this panel
        // is last in the list.
        if (std::string(panel) == "Canvas/HUD/ContinuePanel") Show("Canvas/HUD/ContinueBtn");
        for (const std::string& p : Check(panel, false)) problems.push_back(p);
        Show(panel, false);
    }
    EXPECT_TRUE(problems.empty()) << Join(problems);
}
}  // namespace
