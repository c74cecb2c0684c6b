// A panel's member table: the reader binds by it, each node as its member's class, and a member the
// layout leaves out is reported by panel and name once the panel has loaded; its selector table binds
// handlers of each kind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Platform/MemberTable.h"
#include "Platform/SelectorTable.h"
#include "Platform/WidgetKinds.h"
#include "engine/Button.h"
#include "engine/LayoutReader.h"
#include "engine/Log.h"
#include "engine/TextLabel.h"
#include "support/WidgetFixtures.h"

namespace {

class TablePanel : public engine::Layer,
                   public engine::MemberBinder,
                   public engine::SelectorResolver,
                   public engine::LoadListener {
public:
    static TablePanel* create() { return engine::createAutoreleased<TablePanel>(); }

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node*, engine::LayoutReader*) override;

    void onOk(engine::Object*, unsigned) { ++okRuns; }
    void onPlain() { ++plainRuns; }
    void onNode(engine::Node* button) { nodeTag = button ? button->getTag() : -1; }

    engine::Button* btnOk = nullptr;
    engine::TextLabel* ttfTitle = nullptr;
    engine::Node* nodeHint = nullptr;
    // Kept as a plain node, yet the layout must give a label.
    engine::Node* ttfNote = nullptr;
    int okRuns = 0;
    int plainRuns = 0;
    int nodeTag = 0;
    int loads = 0;
};

const S_Member<TablePanel> kMembers[] = {
    MEMBERS(TablePanel, btnOk, ttfTitle)
    OPTIONAL_MEMBERS(TablePanel, nodeHint)
    member<&TablePanel::ttfNote, engine::TextLabel>("ttfNote"),
};

bool TablePanel::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler TablePanel::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(TablePanel, onOk, onPlain, onNode)});
}

void TablePanel::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    ++loads;
    reportMissingMembers(this, kMembers, "TablePanel");
}

constexpr const char* kButton =
    "<button member=\"btnOk\" selector=\"onOk\" pos=\"480,320\" size=\"160,56\" title=\"OK\"/>";
// Handlers of the other two kinds: one that takes nothing, one that reads the pressed button.
constexpr const char* kOthers =
    "<button selector=\"onPlain\" pos=\"200,320\" size=\"100,56\" title=\"A\"/>"
    "<button selector=\"onNode\" tag=\"7\" pos=\"760,320\" size=\"100,56\" title=\"B\"/>";
constexpr const char* kTitle = "<label member=\"ttfTitle\" text=\"Title\" pos=\"480,500\"/>";
constexpr const char* kHint = "<node member=\"nodeHint\" pos=\"10,10\"/>";
constexpr const char* kNote = "<label member=\"ttfNote\" text=\"Note\" pos=\"480,100\"/>";

std::vector<std::string> assertTexts() {
    std::vector<std::string> out;
    for (const engine::MessageBoxRecord& b : engine::LogRecorder::messageBoxes())
        if (b.title == "Assert error") out.push_back(b.text);
    return out;
}

bool logged(const std::string& text) {
    for (const std::string& line : engine::LogRecorder::logLines())
        if (line.find(text) != std::string::npos) return true;
    return false;
}

TEST(MemberTable, EachLayoutBindsWhatItGivesAndReportsEachRequiredMemberItLacks) {
    struct Case {
        const char* what;
        std::string children;
        std::vector<std::string> reports;
        bool noteBound;
        const char* unbound;  // the reader's log of a member refused, or null
    };
    const std::string missingTitle = "TablePanel function:layoutDidLoad member:ttfTitle missing";
    const std::string missingNote = "TablePanel function:layoutDidLoad member:ttfNote missing";
    const Case cases[] = {
        {"every member", std::string(kButton) + kTitle + kHint + kNote, {}, true, nullptr},
        {"no optional hint", std::string(kButton) + kTitle + kNote, {}, true, nullptr},
        {"no title", std::string(kButton) + kHint + kNote, {missingTitle}, true, nullptr},
        {"no title, no note", std::string(kButton) + kHint, {missingTitle, missingNote}, false, nullptr},
        // A plain node where the table wants a label: refused, so still missing.
        {"note of the wrong class", std::string(kButton) + kTitle + "<node member=\"ttfNote\" pos=\"1,1\"/>",
         {missingNote}, false, "member ttfNote not bound"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        support::WidgetEnv env;
        installWidgetKindFactories();
        engine::LoaderLibrary::shared()->registerLoader<TablePanel>("TablePanel");
        env.writeFile("TablePanel.ccbi",
                      "<layout version=\"1\"><layer class=\"TablePanel\">" + c.children + kOthers + "</layer></layout>");
        engine::LogRecorder::clear();
        auto* panel = dynamic_cast<TablePanel*>(engine::LayoutReader::read("TablePanel.ccbi"));
        ASSERT_NE(panel, nullptr);
        EXPECT_EQ(panel->loads, 1);
        EXPECT_EQ(assertTexts(), c.reports);
        if (c.unbound) {
            EXPECT_TRUE(logged(c.unbound));
        }
        ASSERT_NE(panel->btnOk, nullptr);
        EXPECT_EQ(panel->ttfNote != nullptr, c.noteBound);
        if (panel->ttfTitle) {
            EXPECT_EQ(panel->ttfTitle->getString(), "Title");
        }
        // The panel goes on: its buttons still answer a touch where they are shown, each handler as it
        // takes the press.
        env.runScene(panel);
        env.tap(env.centreOf(panel->btnOk));
        EXPECT_EQ(panel->okRuns, 1);
        env.tap(engine::Point(200, 320));
        EXPECT_EQ(panel->plainRuns, 1);
        env.tap(engine::Point(760, 320));
        EXPECT_EQ(panel->nodeTag, 7);
    }
}

}  // namespace
