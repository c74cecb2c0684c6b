#pragma once
// Every button of a home panel under a player's finger. A panel's row lists each button a player
// finds shown on it and what pressing it must do; the sweep opens the panel by touch, checks that
// the buttons shown on it are exactly the listed ones, then for each one opens the panel afresh,
// presses the button where it is shown and checks what it did, and closes the panel with its own
// button. A button that sends nothing and changes nothing a player sees fails its row.
//
// Each sweep file instantiates its own table:
//
//     class EveryButtonOfTheSites : public EveryButtonTest, public ::testing::WithParamInterface<PanelButtons> {};
//     TEST_P(EveryButtonOfTheSites, EachShownButtonDoesWhatItsRowSays) { checkEveryButton(GetParam()); }
//     INSTANTIATE_TEST_SUITE_P(Sites, EveryButtonOfTheSites, ::testing::ValuesIn(kRows), rowName);
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "AnsweredHome.h"
#include "Platform/ShownNodes.h"

namespace logintest {

// One button of a panel and what a press on it does. At least one of `request`, `shows` and
// `leaves` is given: a button with none of them would do nothing.
struct ButtonRow {
    const char* selector;
    uint16_t request = 0;           // the first request the press sends, or 0
    const char* shows = nullptr;    // a text shown after the press (the panel's, a dialog's, a tab's)
    const char* dismiss = nullptr;  // the button that closes what the press opened over the panel
    bool leaves = false;            // the press takes the panel away (or the home screen with it)
    bool current = false;           // a tab whose page is already showing: the press keeps it
};

// A home panel: how it is opened, its close button, and every other button shown on it.
struct PanelButtons {
    const char* what;
    int site;            // the site touched, or 0
    const char* opener;  // else the HUD's or menu bar's button pressed
    int panelTag;        // the panel the touch or its answer adds to the home layer
    const char* close;   // the panel's own close button
    std::vector<ButtonRow> buttons;
};

inline void PrintTo(const PanelButtons& row, std::ostream* os) { *os << row.what; }

inline std::string rowName(const ::testing::TestParamInfo<PanelButtons>& info) { return info.param.what; }

class EveryButtonTest : public AnsweredHomeTest {
protected:
    // The selectors of the buttons a player finds on the panel: shown (or in a list, scrolled
    // away), enabled and bound to a selector.
    static std::set<std::string> shownSelectors(engine::Node* panel) {
        std::set<std::string> out;
        for (engine::Node* n : ShownNodes::inDrawOrder(panel)) {
            auto* c = dynamic_cast<engine::Control*>(n);
            if (!c || c->boundSelector().empty() || !c->isEnabled()) continue;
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

    static std::string joined(const std::set<std::string>& names) {
        std::ostringstream os;
        for (const std::string& n : names) os << n << ' ';
        return os.str();
    }

    void checkEveryButton(const PanelButtons& c) {
        engine::Node* panel = nullptr;
        ASSERT_NO_FATAL_FAILURE(openPanel(c.site, c.opener, c.panelTag, panel));
        endOwnLoading(panel);
        std::set<std::string> listed{c.close};
        for (const ButtonRow& b : c.buttons) listed.insert(b.selector);
        const std::set<std::string> found = shownSelectors(panel);
        std::set<std::string> unlisted, missing;
        for (const std::string& s : found)
            if (!listed.count(s)) unlisted.insert(s);
        for (const std::string& s : listed)
            if (!found.count(s)) missing.insert(s);
        EXPECT_TRUE(unlisted.empty()) << "shown but not in the row: " << joined(unlisted);
        EXPECT_TRUE(missing.empty()) << "in the row but not shown: " << joined(missing);

        for (size_t i = 0; i < c.buttons.size(); ++i) {
            const ButtonRow& b = c.buttons[i];
            SCOPED_TRACE(b.selector);
            ASSERT_TRUE(b.request || b.shows || b.leaves) << "the row gives the button nothing to do";
            if (i > 0) {
                ASSERT_NO_FATAL_FAILURE(openPanel(c.site, c.opener, c.panelTag, panel));
            }
            endOwnLoading(panel);
            newFrames();
            const auto before = shownScene();
            ASSERT_TRUE(player::pressIn(panel, b.selector));
            // The answer (where the server gives one) arrives and the screen takes it.
            pumpUntil([&] { return !m_home->isLoadingShown(); });
            deliver([] {});
            stepSeconds(0.5);
            const auto sent = newFrames();
            if (b.request) {
                ASSERT_FALSE(sent.empty()) << "sends nothing";
                EXPECT_EQ(sent.front().header.id, b.request);
            }
            if (b.shows) expectShownText(b.shows);
            if (!b.current) {
                EXPECT_TRUE(!sent.empty() || shownScene() != before) << "the press sends nothing and shows nothing new";
            }
            if (b.leaves) {
                EXPECT_FALSE(m_home->getChildByTag(c.panelTag) && player::shown(m_home->getChildByTag(c.panelTag)))
                    << "the panel is still shown";
                continue;
            }
            if (b.dismiss) {
                ASSERT_TRUE(player::press(b.dismiss));
            }
            // What the press started (a draw, a slide) ends before the panel takes touches again;
            // the player waits for it.
            for (int wait = 0; wait < 60; ++wait) {
                engine::Control* again = player::button(c.close);
                if (again && player::reaches(harness::worldCenter(again), again)) break;
                stepSeconds(0.25);
            }
            ASSERT_NO_FATAL_FAILURE(closeAndTouchTheCity(panel, c.close, c.panelTag));
        }
        if (c.buttons.empty()) {
            ASSERT_NO_FATAL_FAILURE(closeAndTouchTheCity(panel, c.close, c.panelTag));
        }
    }
};

}  // namespace logintest
