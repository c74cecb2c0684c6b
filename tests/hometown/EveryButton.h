#pragma once
// Every button of a home panel under a player's finger. A panel's row lists each button a player
// finds shown on it and what pressing it must do; the sweep opens the panel by touch, checks that
// the buttons shown on it are exactly the listed ones, then for each one opens the panel afresh,
// presses the button where it is shown and checks what it did, and closes the panel with its own
// button. A button that sends nothing and changes nothing a player sees fails its row, unless the
// row marks it inert: the game gives it nothing to do here, and the press must then change nothing.
// A row may also name an area the panel hit-tests in its own touch handler (a tab, a list entry)
// or a spot between such areas: the sweep taps it where it is shown and checks it the same way.
//
// A button of the home city that switches to a scene of its own (the campaign map, a dungeon, the
// alliance war) has a scene row instead: the scene is reached by that touch, its shown buttons are
// exactly the row's, each is pressed on the scene reached afresh, and the scene's own way back
// leads to a home city whose buildings take a tap again (checkEveryButtonOfScene).
//
// Each sweep file instantiates its own table:
//
//     class EveryButtonOfTheSites : public EveryButtonTest, public ::testing::WithParamInterface<PanelButtons> {};
//     TEST_P(EveryButtonOfTheSites, EachShownButtonDoesWhatItsRowSays) { checkEveryButton(GetParam()); }
//     INSTANTIATE_TEST_SUITE_P(Sites, EveryButtonOfTheSites, ::testing::ValuesIn(kRows), rowName);
#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AnsweredHome.h"
#include "Platform/ShownNodes.h"
#include "System/Hometown/CityLayer.h"

namespace logintest {

// One button of a panel and what a press on it does. At least one of `request`, `shows`, `leaves`,
// `flips` and `inert` is given: a button with none of them would do nothing.
struct ButtonRow {
    const char* selector;
    uint16_t request = 0;           // the first request the press sends, or 0
    const char* shows = nullptr;    // a text shown after the press (the panel's, a dialog's, a tab's)
    const char* dismiss = nullptr;  // the button that closes what the press opened over the panel
                                    // (or the buttons, space-separated, pressed in turn)
    bool leaves = false;            // the press takes the panel away (or the home screen with it)
    bool current = false;           // a tab whose page is already showing: the press keeps it
    const char* flips = nullptr;    // a named node of the panel the press turns over: a tick mark
                                    // shown or hidden, a button made usable or not
    bool inert = false;             // shown, yet given nothing to do here (or only a call into the
                                    // Java side): the press sends nothing and changes nothing shown
    // What the player does on the freshly opened panel before the press, where the button acts
    // only on a choice made first (a gem picked in the bag); null: nothing.
    void (*prepare)(engine::Node* panel) = nullptr;
    // Where the row is not a button but an area the panel's layer hit-tests in its own touch
    // handler (a tab, a list entry), or a spot between such areas: the point the player taps
    // (areaCentre, spotBetween). `selector` then only names the area.
    engine::Point (*area)(engine::Node* panel) = nullptr;
};

// The centre of a touch area of a panel, where the player taps it: the area must be shown.
inline engine::Point areaCentre(engine::Node* area) {
    EXPECT_TRUE(area && player::shown(area)) << "the area is not shown";
    return area ? harness::worldCenter(area) : engine::Point(-1000, -1000);
}

// The point lies on the node's own rectangle.
inline bool onArea(engine::Node* area, const engine::Point& at) {
    const engine::Point local = area->convertToNodeSpace(at);
    const engine::Size size = area->getContentSize();
    return local.x >= 0 && local.y >= 0 && local.x <= size.width && local.y <= size.height;
}

// Halfway between two shown touch areas of a panel: a spot on neither.
inline engine::Point spotBetween(engine::Node* a, engine::Node* b) {
    const engine::Point p = areaCentre(a), q = areaCentre(b);
    const engine::Point mid((p.x + q.x) / 2, (p.y + q.y) / 2);
    EXPECT_FALSE(a && onArea(a, mid)) << "the spot is on the first area";
    EXPECT_FALSE(b && onArea(b, mid)) << "the spot is on the second area";
    return mid;
}

// Right below a shown touch area, one area's height down: a spot on no area where the areas are
// stacked and it is the last.
inline engine::Point spotBelow(engine::Node* last) {
    engine::Point at = areaCentre(last);
    at.y -= last ? last->getContentSize().height : 0.f;
    EXPECT_FALSE(last && onArea(last, at)) << "the spot is on the area";
    return at;
}

// A home panel: how it is opened, its close button, and every other button shown on it.
struct PanelButtons {
    const char* what;
    int site;            // the site touched, or 0
    const char* opener;  // else the HUD's or menu bar's button pressed
    int panelTag;        // the panel the touch or its answer adds to the home layer
    const char* close;   // the panel's own close button
    std::vector<ButtonRow> buttons;
    // The page of the panel the row is about, reached by touch each time the panel has opened
    // (its buttons are the row's); null: the page it opens on.
    void (*page)(engine::Node* panel) = nullptr;
};

inline void PrintTo(const PanelButtons& row, std::ostream* os) { *os << row.what; }

inline std::string rowName(const ::testing::TestParamInfo<PanelButtons>& info) { return info.param.what; }

// A scene a home-city button switches to rather than a panel it opens on the home screen: the
// button pressed, how the scene is known, its own way back to the home city, and every other
// button shown on it. A row's `leaves` marks a button that leaves the scene (a battle starts).
struct SceneButtons {
    const char* what;
    const char* opener;                // the HUD's or menu bar's button pressed
    engine::Node* (*scene)();          // the scene's own layer when it is the running one, else null
    const char* back;                  // the scene's way back to the home city
    std::vector<ButtonRow> buttons;
};

inline void PrintTo(const SceneButtons& row, std::ostream* os) { *os << row.what; }

inline std::string sceneRowName(const ::testing::TestParamInfo<SceneButtons>& info) { return info.param.what; }

// The running scene's layer of that kind, or null.
template <class T>
engine::Node* runningOf() {
    return harness::byType<T>(harness::runningScene());
}

class EveryButtonTest : public AnsweredHomeTest {
protected:
    // The selectors of the buttons a player finds on the panel: shown (or in a list, scrolled
    // away), enabled and bound to a selector.
    static std::set<std::string> shownSelectors(engine::Node* panel, engine::Node* aside = nullptr) {
        std::set<std::string> out;
        for (engine::Node* n : ShownNodes::inDrawOrder(panel)) {
            auto* c = dynamic_cast<engine::Control*>(n);
            if (!c || c->boundSelector().empty() || !c->isEnabled() || (aside && isInside(c, aside))) continue;
            if (player::shown(c) || ShownNodes::isScrolledAway(c)) out.insert(c->boundSelector());
        }
        return out;
    }

    // What the player sees of the running scene: each shown node with its text.
    static std::map<engine::Node*, std::string> shownScene() {
        std::map<engine::Node*, std::string> out;
        for (engine::Node* n : ShownNodes::inDrawOrder(harness::runningScene()))
            if (player::shown(n)) out[n] = harness::textOf(n);
        return out;
    }

    // Shown and, for a button, enabled.
    static bool usable(engine::Node* node) {
        auto* control = dynamic_cast<engine::Control*>(node);
        return node && player::shown(node) && (!control || control->isEnabled());
    }

    // Some shown node of the running scene shows the text (a hidden one may show it too).
    static bool shownSomewhere(const char* text) {
        for (engine::Node* n : harness::findAll(harness::runningScene(), [&](engine::Node* n) {
                 return harness::textOf(n) == text;
             }))
            if (player::shown(n)) return true;
        return false;
    }

    // The same view: the same nodes shown with the same texts, a running clock (a countdown
    // ticking while the press is answered) aside.
    static bool sameView(const std::map<engine::Node*, std::string>& a, const std::map<engine::Node*, std::string>& b) {
        static const std::regex clock("[0-9]{1,2}(:[0-9]{2}){1,2}");
        if (a.size() != b.size()) return false;
        for (auto i = a.begin(), j = b.begin(); i != a.end(); ++i, ++j) {
            if (i->first != j->first) return false;
            if (i->second != j->second &&
                !(std::regex_match(i->second, clock) && std::regex_match(j->second, clock)))
                return false;
        }
        return true;
    }

    // The texts shown after and not before, for a failure's message.
    static std::string newlyShown(const std::map<engine::Node*, std::string>& before,
                                  const std::map<engine::Node*, std::string>& after) {
        std::set<std::string> had;
        for (const auto& [node, text] : before) had.insert(text);
        std::ostringstream os;
        size_t nodes = 0;
        for (const auto& [node, text] : after) {
            if (!before.count(node)) ++nodes;
            if (!had.count(text)) os << '"' << text << "\" ";
        }
        os << "(" << nodes << " nodes newly shown, " << after.size() << " of " << before.size() << " shown)";
        return os.str();
    }

    // Everything the server has answered so far is dispatched: a marker push goes after it, the
    // activity push carrying the activity button's flag as it stands (the notice button stays).
    void dispatchAnswered() {
        static int markers = 0;
        Player* p = Player::getInstance();
        const std::string marker = "answered " + std::to_string(++markers);
        push(m_game, 40012, BodyBuilder().i32(p->activityButtonFlag).str(marker), gameHandle());
        ASSERT_TRUE(pumpUntil([&] { return p->activityText == marker; }));
    }

    // The requests sent so far, and every request their answers send in turn (an answer that asks
    // for a board afresh), reach the server and its answers the screen: the player waits for the
    // screen to come to rest, however many frames the answers take to arrive. The requests, in the
    // order sent. A screen that keeps asking (a timer's request) is let go after a few rounds.
    std::vector<ReceivedFrame> answeredUntilQuiet() {
        static constexpr int kMostRounds = 8;
        std::vector<ReceivedFrame> all;
        for (int round = 0; round < kMostRounds; ++round) {
            const auto sent = newFrames();
            if (round > 0 && sent.empty()) break;
            all.insert(all.end(), sent.begin(), sent.end());
            dispatchAnswered();
            if (::testing::Test::HasFatalFailure()) break;
        }
        return all;
    }

    // Touches the panel's last shown, enabled button bound to the selector (of several, as of a
    // page's tab buttons, the one a press can act on), else one a list scrolls away.
    static ::testing::AssertionResult pressEnabled(engine::Node* panel, const std::string& selector) {
        engine::Control* found = nullptr;
        for (engine::Node* n : ShownNodes::inDrawOrder(panel)) {
            auto* c = dynamic_cast<engine::Control*>(n);
            if (c && c->boundSelector() == selector && c->isEnabled() && player::shown(c)) found = c;
        }
        return found ? player::tap(found) : player::pressIn(panel, selector);
    }

    // The home screen is still the running one: a press that takes the player to another scene
    // may have replaced it and freed it, and then nothing on it is read.
    bool homeRunning() const { return harness::byType<HometownScene>(harness::runningScene()) == m_home; }

    static std::string joined(const std::set<std::string>& names) {
        std::ostringstream os;
        for (const std::string& n : names) os << n << ' ';
        return os.str();
    }

    // The panel opened by touch, with what its opening asked for answered: the requests reach the
    // server and its answers the screen before anything is read or pressed on it (a late answer
    // would land on a press's page); a request the server leaves unanswered ends by its time-out.
    // The row's page is then reached by touch, answered the same way.
    void openAnswered(const PanelButtons& c, engine::Node*& panel) {
        ASSERT_NO_FATAL_FAILURE(openPanel(c.site, c.opener, c.panelTag, panel));
        answeredUntilQuiet();
        ASSERT_FALSE(HasFatalFailure());
        endOwnLoading(panel);
        if (!c.page) return;
        ASSERT_NO_FATAL_FAILURE(c.page(panel));
        answeredUntilQuiet();
        ASSERT_FALSE(HasFatalFailure());
        endOwnLoading(panel);
    }

    // The buttons found on the screen are exactly the row's: its close (or way back) and the rest.
    static void expectExactlyListed(const std::set<std::string>& found, const char* close,
                                    const std::vector<ButtonRow>& buttons) {
        std::set<std::string> listed{close};
        for (const ButtonRow& b : buttons)
            if (!b.area) listed.insert(b.selector);
        std::set<std::string> unlisted, missing;
        for (const std::string& s : found)
            if (!listed.count(s)) unlisted.insert(s);
        for (const std::string& s : listed)
            if (!found.count(s)) missing.insert(s);
        EXPECT_TRUE(unlisted.empty()) << "shown but not in the row: " << joined(unlisted);
        EXPECT_TRUE(missing.empty()) << "in the row but not shown: " << joined(missing);
    }

    // The button pressed by touch where it is shown on `root`, with what the player did first, and
    // what the press did checked against its row: the request it sent, the text it shows, the node
    // it turned over, or nothing at all for an inert one.
    void pressAndCheck(engine::Node* root, const ButtonRow& b) {
        ASSERT_TRUE(b.request || b.shows || b.leaves || b.flips || b.inert) << "the row gives the button nothing to do";
        if (b.prepare) {
            ASSERT_NO_FATAL_FAILURE(b.prepare(root));
        }
        const auto before = shownScene();
        engine::Node* flipped = b.flips ? harness::byLayoutName(root, b.flips) : nullptr;
        if (b.flips) {
            ASSERT_NE(flipped, nullptr) << b.flips;
        }
        const bool wasUsable = usable(flipped);
        if (b.area) {
            player::tap(b.area(root));
        } else {
            ASSERT_TRUE(pressEnabled(root, b.selector));
        }
        // The answer (where the server gives one) arrives and the screen takes it: the requests
        // reach the server first, then everything it answered is dispatched.
        pumpUntil([&] { return !homeRunning() || !m_home->isLoadingShown(); });
        const auto sent = answeredUntilQuiet();
        ASSERT_FALSE(HasFatalFailure());
        stepSeconds(0.5);
        if (b.request) {
            ASSERT_FALSE(sent.empty()) << "sends nothing";
            EXPECT_EQ(sent.front().header.id, b.request);
        }
        if (b.shows) {
            EXPECT_TRUE(shownSomewhere(b.shows)) << "shows \"" << b.shows << "\"";
        }
        if (flipped) {
            EXPECT_NE(usable(flipped), wasUsable) << b.flips << " is turned over";
        }
        if (b.inert) {
            EXPECT_TRUE(sent.empty()) << "the press sends " << sent.front().header.id;
            const auto after = shownScene();
            EXPECT_TRUE(sameView(before, after)) << "the press changes what is shown: " << newlyShown(before, after);
        } else if (!b.current && !b.flips) {  // a turned-over node is checked above
            EXPECT_TRUE(!sent.empty() || !sameView(before, shownScene()))
                << "the press sends nothing and shows nothing new";
        }
    }

    // What the press opened over the screen, closed with its row's buttons in turn.
    static void dismissWithItsButtons(const ButtonRow& b) {
        std::istringstream dismissals(b.dismiss ? b.dismiss : "");
        for (std::string d; dismissals >> d;) {
            ASSERT_TRUE(player::press(d)) << "dismissed with " << d;
        }
    }

    void checkEveryButton(const PanelButtons& c) {
        engine::Node* panel = nullptr;
        ASSERT_NO_FATAL_FAILURE(openAnswered(c, panel));
        expectExactlyListed(shownSelectors(panel), c.close, c.buttons);

        for (size_t i = 0; i < c.buttons.size(); ++i) {
            const ButtonRow& b = c.buttons[i];
            SCOPED_TRACE(b.selector);
            if (i > 0) {
                ASSERT_NO_FATAL_FAILURE(openAnswered(c, panel));
            }
            ASSERT_NO_FATAL_FAILURE(pressAndCheck(panel, b));
            if (b.leaves) {
                // Another scene may have taken the home screen's place, and freed it.
                if (homeRunning()) {
                    engine::Node* still = m_home->getChildByTag(c.panelTag);
                    EXPECT_FALSE(still && player::shown(still)) << "the panel is still shown";
                }
                continue;
            }
            ASSERT_NO_FATAL_FAILURE(dismissWithItsButtons(b));
            awaitCloseTakesTouch(c.close, 35);
            ASSERT_NO_FATAL_FAILURE(closeAndTouchTheCity(panel, c.close, c.panelTag));
        }
        if (c.buttons.empty()) {
            ASSERT_NO_FATAL_FAILURE(closeAndTouchTheCity(panel, c.close, c.panelTag));
        }
    }

    // The scene reached by pressing its opener on the home city, its answers dispatched and its
    // first frames run; it is the running one and shown.
    void openScene(const SceneButtons& c, engine::Node*& scene) {
        openCity();
        settle();
        newFrames();
        press(c.opener);
        ASSERT_TRUE(pumpUntil([&] { return (scene = c.scene()) != nullptr; })) << "the scene is not shown";
        stepSeconds(0.5);
        answeredUntilQuiet();
        ASSERT_FALSE(HasFatalFailure());
        scene = c.scene();
        ASSERT_NE(scene, nullptr) << "the scene went away";
        endOwnLoading(scene);
        EXPECT_TRUE(player::shown(scene));
    }

    // The buttons of the running scene a player finds on it, the menu bar's aside (the same bar
    // as on the home city, swept there).
    static std::set<std::string> sceneSelectors() {
        engine::Node* scene = harness::runningScene();
        return shownSelectors(scene, harness::byType<MainUINewLayer>(scene));
    }

    // The scene's own way back, pressed where it is shown, leads to a fresh home city whose map
    // takes a tap on a building: the city hall's check goes to the server, its panel opens and its
    // own button closes it.
    void backHomeAndTapABuilding(const SceneButtons& c) {
        awaitCloseTakesTouch(c.back, 35);
        ASSERT_TRUE(player::press(c.back)) << "the way back " << c.back << " is not shown";
        HometownScene* home = nullptr;
        ASSERT_TRUE(pumpUntil([&] { return (home = harness::byType<HometownScene>(harness::runningScene())) != nullptr; }))
            << "the home city is not back";
        m_home = home;
        hud = dynamic_cast<HomeUINewLayer*>(home->getChildByTag(kTagHomeUINewLayer));
        bar = hud ? dynamic_cast<MainUINewLayer*>(hud->getChildByTag(kTagMainUINewLayer)) : nullptr;
        map = dynamic_cast<HometownLayer*>(harness::byDeepTag(home, HometownLayer::kTag));
        ASSERT_NE(map, nullptr);
        settle();
        newFrames();
        ASSERT_TRUE(tapSite(118));
        engine::Node* hall = awaitPanel(kTagCityLayer);
        const auto sent = newFrames();
        EXPECT_TRUE(std::any_of(sent.begin(), sent.end(), [](const ReceivedFrame& f) { return f.header.id == 20102; }))
            << "the tap on the city hall does not ask for its building";
        ASSERT_NE(hall, nullptr) << "the city hall's panel does not open";
        ASSERT_NO_FATAL_FAILURE(closeAndTouchTheCity(hall, "onClose", kTagCityLayer));
    }

    void checkEveryButtonOfScene(const SceneButtons& c) {
        engine::Node* scene = nullptr;
        ASSERT_NO_FATAL_FAILURE(openScene(c, scene));
        expectExactlyListed(sceneSelectors(), c.back, c.buttons);
        for (size_t i = 0; i < c.buttons.size(); ++i) {
            const ButtonRow& b = c.buttons[i];
            SCOPED_TRACE(b.selector);
            if (i > 0) {
                ASSERT_NO_FATAL_FAILURE(openScene(c, scene));
            }
            ASSERT_NO_FATAL_FAILURE(pressAndCheck(harness::runningScene(), b));
            if (b.leaves) {
                EXPECT_EQ(c.scene(), nullptr) << "the scene is still the running one";
                continue;
            }
            ASSERT_NO_FATAL_FAILURE(dismissWithItsButtons(b));
            ASSERT_NO_FATAL_FAILURE(backHomeAndTapABuilding(c));
        }
        if (c.buttons.empty()) {
            ASSERT_NO_FATAL_FAILURE(backHomeAndTapABuilding(c));
        }
    }
};

}  // namespace logintest
