// The system's button and scroll-view touch rules, and touches through the whole dispatcher with
// layout-created controls at priority 128.
#include <gtest/gtest.h>

#include "support/WidgetFixtures.h"
#include "engine/AudioPlayer.h"
#include "engine/Director.h"
#include "engine/LayoutReader.h"
#include "engine/Log.h"
#include "engine/Scene.h"
#include "Platform/ButtonTouchRule.h"
#include "Platform/ScrollViewTouchRule.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "Platform/WidgetKinds.h"

using namespace engine;

namespace {

void switchTouches(Node* node, bool accept) { TouchSwitch::setAcceptTouch(node, accept, true); }

int clicks() {
    int n = 0;
    for (const auto& c : AudioPlayer::getInstance()->calls())
        if (c.call == "playEffect" && c.path.find("btn_click.mp3") != std::string::npos) ++n;
    return n;
}

// Puts the button two levels deep, panel then container, so a hidden or switched-off ancestor can
// be tested apart from the button itself. The button is centred on (480, 320) and so spans x 400
// to 560.
struct ButtonScene {
    support::WidgetEnv env;
    Layer* panel = nullptr;
    Node* container = nullptr;
    ButtonTouchRule* button = nullptr;
    int ran = 0, outside = 0;

    ButtonScene() {
        env.writeFile("btn_click.mp3", "");
        // The player is shared and one test switches its effects off, so each scene starts by
        // switching them on.
        AudioPlayer::getInstance()->setEffectsOn(true);
        panel = Layer::create();
        container = Node::create();
        button = ButtonTouchRule::create();
        button->setPreferredSize(Size(160, 56));
        button->setPosition(Point(480, 320));
        container->addChild(button);
        panel->addChild(container);
        env.runScene(panel);
        button->addHandler([this](Object*, unsigned) { ++ran; }, kControlEventTouchUpInside);
        button->addHandler([this](Object*, unsigned) { ++outside; }, kControlEventTouchUpOutside);
    }
};

}  // namespace

TEST(ButtonTouchRule, TakesTheTouchOnlyWhenEverythingHolds) {
    struct Case {
        const char* what;
        void (*setUp)(ButtonScene&);
        bool reacts;
    };
    const Case cases[] = {
        {"plain tap", [](ButtonScene&) {}, true},
        {"panel switched off", [](ButtonScene& s) { switchTouches(s.panel, false); }, false},
        {"panel switched off and on again",
         [](ButtonScene& s) {
             switchTouches(s.panel, false);
             switchTouches(s.panel, true);
         },
         true},
        {"hidden container", [](ButtonScene& s) { s.container->setVisible(false); }, false},
        {"hidden panel", [](ButtonScene& s) { s.panel->setVisible(false); }, false},
        {"disabled", [](ButtonScene& s) { s.button->setEnabled(false); }, false},
    };
    // A tap starts a cool-down and adds to the click count, so each row needs its own scene.
    for (const auto& c : cases) {
        ButtonScene s;
        c.setUp(s);
        s.env.tap(Point(480, 320));
        EXPECT_EQ(s.ran, c.reacts ? 1 : 0) << c.what;
        EXPECT_EQ(clicks(), c.reacts ? 1 : 0) << c.what;
        EXPECT_FALSE(s.button->isPushed()) << c.what;
    }
}

TEST(ButtonTouchRule, CoolsDownHalfASecondAfterATap) {
    struct Case {
        double gap;
        int runs;
    };
    // The half second lies between the gaps: after 0.3 or 0.0 the second tap is ignored, handler
    // and click alike, and after 0.6 it counts.
    for (const Case& c : {Case{0.3, 1}, Case{0.6, 2}, Case{0.0, 1}}) {
        ButtonScene s;
        s.env.tap(Point(480, 320));
        EXPECT_TRUE(s.button->isCoolingDown());
        s.env.advance(c.gap);
        s.env.tap(Point(480, 320), 2);
        EXPECT_EQ(s.ran, c.runs) << c.gap;
        EXPECT_EQ(clicks(), c.runs) << c.gap;
    }
    // A tap during the cool-down is not taken, so it does not restart the cool-down either.
    ButtonScene s;
    s.env.tap(Point(480, 320));
    s.env.advance(0.3);
    s.env.tap(Point(480, 320));
    // This brings the clock to 0.6 after the first tap. Had the refused tap at 0.3 restarted the
    // wait, it would still run until 0.8.
    s.env.advance(0.3);
    EXPECT_FALSE(s.button->isCoolingDown());
}

TEST(ButtonTouchRule, ASlideIsNotATap) {
    struct Case {
        float slide;
        int inside, outside;
    };
    // A slide of 60 already counts as outside, while 59.9 still fires and clicks. The distance
    // decides, not whether the finger is over the button when it lifts.
    for (const Case& c : {Case{80, 0, 1}, Case{59.9f, 1, 0}, Case{60, 0, 1}}) {
        ButtonScene s;
        s.env.touchDown(1, Point(440, 320));
        s.env.touchMove(1, Point(440 + c.slide, 320));
        s.env.touchUp(1, Point(440 + c.slide, 320));  // still inside the 160-wide button
        EXPECT_EQ(s.ran, c.inside) << c.slide;
        EXPECT_EQ(s.outside, c.outside) << c.slide;
        EXPECT_EQ(clicks(), c.inside) << c.slide;
    }
}

TEST(ButtonTouchRule, ClickPlaysOnlyWithEffectsOn) {
    ButtonScene s;
    AudioPlayer::getInstance()->setEffectsOn(false);
    s.env.tap(Point(480, 320));
    EXPECT_EQ(s.ran, 1);
    EXPECT_EQ(clicks(), 0);
    // Waits out the cool-down; otherwise the second tap would be ignored and its missing click
    // would say nothing about the sound setting.
    s.env.advance(0.6);
    AudioPlayer::getInstance()->setEffectsOn(true);
    s.env.tap(Point(480, 320));
    EXPECT_EQ(clicks(), 1);
    const auto& calls = AudioPlayer::getInstance()->calls();
    EXPECT_EQ(calls.back().path, s.env.dir.writable() + "btn_click.mp3");
    EXPECT_FALSE(calls.back().loop);
}

TEST(ScrollViewTouchRule, ChainVisibilityAcceptFlagAndSpeed) {
    support::WidgetEnv env;
    Layer* panel = Layer::create();
    ScrollViewTouchRule* view = ScrollViewTouchRule::create(Size(600, 300));
    view->setDirection(kScrollViewDirectionVertical);
    view->setContainerSize(Size(600, 900));
    // The 900-high content in a 300-high view can scroll from -600 to 0, so starting at -300
    // leaves room for the 30-unit drag below without meeting an end.
    view->setContentOffset(Point(0, -300));
    panel->addChild(view);
    env.runScene(panel);

    panel->setVisible(false);
    env.touchDown(1, Point(100, 100));
    EXPECT_FALSE(view->isDragging());
    env.touchUp(1, Point(100, 100));
    // Each refusal is undone before the next one is set, so that a single cause is in force at a
    // time.
    panel->setVisible(true);
    view->setAcceptTouchFlag(false);
    env.touchDown(1, Point(100, 100));
    EXPECT_FALSE(view->isDragging());
    env.touchUp(1, Point(100, 100));
    view->setAcceptTouchFlag(true);

    env.touchDown(1, Point(100, 100));
    EXPECT_TRUE(view->isDragging());
    env.touchMove(1, Point(100, 130));
    env.touchUp(1, Point(100, 130));
    EXPECT_EQ(view->getSpeed(), Point(0, 30));
    view->setSpeed(0);  // stops the glide
    // If speed remained, these steps would carry the content past -270, which is the start at -300
    // plus the 30 dragged.
    env.step(3);
    EXPECT_EQ(view->getContentOffset(), Point(0, -270));
}

TEST(DirectorSpeed, ScalesTheScheduler) {
    support::WidgetEnv env;
    DirectorSpeed::setSpeed(2.0f);
    EXPECT_EQ(Director::getInstance()->getTimeScale(), 2.0f);
    EXPECT_EQ(DirectorSpeed::getSpeed(), 2.0f);
}

TEST(TapRule, SixtyUnitsIsNotATap) {
    Touch t;
    t.begin(Point(100, 100));
    // Each axis is measured by itself: 59.9 across and 59.9 down is about 84.7 in a straight line
    // and still passes as a tap.
    t.moveTo(Point(159.9f, 40.1f));
    EXPECT_TRUE(TapRule::isTouchUpEnable(&t));
    t.moveTo(Point(160, 100));
    EXPECT_FALSE(TapRule::isTouchUpEnable(&t));
    t.moveTo(Point(100, 100));
    // Cleaning moves the current point to (-10, -10), 110 away from the start on both axes, so the
    // touch no longer passes even though the finger is back where it began.
    TapRule::clean(&t);
    EXPECT_EQ(t.rawCurrent(), Point(-10, -10));
    EXPECT_FALSE(TapRule::isTouchUpEnable(&t));
}

// ---- the whole dispatcher with layout-made controls

namespace {

// Plays a panel's own touch handler. The value of claim is returned from began, and the log must
// be set before the first touch because it is used without a check.
struct Recorded : TouchHandler {
    std::string name;
    bool claim = false;
    std::vector<std::string>* log = nullptr;
    std::function<void(Touch*)> onBegan;
    bool onTouchBegan(Touch* t) override {
        log->push_back(name + ":began");
        if (onBegan) onBegan(t);
        return claim;
    }
    void onTouchEnded(Touch*) override { log->push_back(name + ":ended"); }
};

class Panel : public Layer, public MemberBinder, public SelectorResolver {
public:
    static Panel* create() { return createAutoreleased<Panel>(); }
    ButtonTouchRule* btnOk = nullptr;
    std::vector<std::string>* log = nullptr;
    bool bindMember(const std::string& name, Node* node) override {
        if (name != "btnOk") return false;
        btnOk = dynamic_cast<ButtonTouchRule*>(node);
        return btnOk != nullptr;
    }
    ControlHandler resolveSelector(const std::string& name) override {
        if (name != "onOk") return nullptr;
        // The log pointer is read when the button fires, not when the handler is made, so it may
        // be set after the layout has been read.
        return [this](Object*, unsigned) { log->push_back("button:fired"); };
    }
};

}  // namespace

TEST(TouchDispatch, LayoutControlsComeAfterPanelHandlers) {
    struct Case {
        const char* what;
        int priority;
        bool claim, swallow;
        bool switchOffInBegan;  // the menu bar switches accept flags in its touch-began
        std::vector<std::string> expected;
    };
    // Lower numbers are asked first and the controls sit at 128, so handlers at 2, 5 and 12 come
    // before the button and the one at 200 after it. In that last row the button has already taken
    // the touch and the handler logs nothing. Claiming alone does not keep a touch from the
    // button; claiming with swallowing does.
    const Case cases[] = {
        {"panel at 2, not claiming", 2, false, false, false, {"handler:began", "button:fired"}},
        {"panel at 2, claiming without swallowing", 2, true, false, false,
         {"handler:began", "handler:ended", "button:fired"}},  // ended reaches the panel first
        {"tutorial at 12 swallowing", 12, true, true, false, {"handler:began", "handler:ended"}},
        {"menu bar at 5 switching the panel off", 5, false, false, true, {"handler:began"}},
        {"handler after the controls", 200, false, false, false, {"button:fired"}},
    };
    for (const auto& c : cases) {
        support::WidgetEnv env;
        // The factories and the loader for Panel have to be registered before the file is read, so
        // that the class and button tags turn into the types cast to below.
        installWidgetKindFactories();
        env.writeFile("btn_click.mp3", "");
        LoaderLibrary::shared()->registerLoader<Panel>("Panel");
        env.writeFile("panel.ccbi",
                      "<layout version=\"1\"><layer class=\"Panel\"><node>"
                      "<button member=\"btnOk\" selector=\"onOk\" pos=\"480,320\" size=\"160,56\" title=\"OK\"/>"
                      "</node></layer></layout>");
        std::vector<std::string> log;
        Ref<Panel> panel(dynamic_cast<Panel*>(LayoutReader::read("panel.ccbi")));
        ASSERT_TRUE(panel) << c.what;
        panel->log = &log;
        ASSERT_NE(panel->btnOk, nullptr) << c.what;
        env.runScene(panel.get());
        EXPECT_EQ(Director::getInstance()->getTouchDispatcher()->priorityOf(panel->btnOk), kControlTouchPriority);
        Recorded handler;
        handler.name = "handler";
        handler.claim = c.claim;
        handler.log = &log;
        // The button is asked after this handler, so switching the panel off here still keeps it
        // from taking the very same touch.
        if (c.switchOffInBegan) handler.onBegan = [&](Touch*) { switchTouches(panel.get(), false); };
        Director::getInstance()->getTouchDispatcher()->addTargetedHandler(&handler, c.priority, c.swallow);
        env.tap(Point(480, 320));
        EXPECT_EQ(log, c.expected) << c.what;
        // The handler is local to this pass, so the dispatcher must let go of it before it is
        // destroyed.
        Director::getInstance()->getTouchDispatcher()->removeHandler(&handler);
    }
}

// ---- a layout lacking one expected member

namespace {

class TipsPanel : public Layer, public MemberBinder, public SelectorResolver, public LoadListener {
public:
    static TipsPanel* create() { return createAutoreleased<TipsPanel>(); }
    // Builds the panel from its file; each expected member still missing raises the assertion box.
    static TipsPanel* layer(const std::string& file) {
        auto* panel = dynamic_cast<TipsPanel*>(LayoutReader::read(file));
        if (!panel) return nullptr;
        // The assertion reports and lets the code go on, so a panel with a missing member is still
        // returned. Null comes back when the file does not produce a TipsPanel.
        ENGINE_ASSERT(panel->btnOk != nullptr);
        ENGINE_ASSERT(panel->ttfTitle != nullptr);
        return panel;
    }
    ButtonTouchRule* btnOk = nullptr;
    Node* ttfTitle = nullptr;
    int okRuns = 0, setUps = 0;
    // Unlike Panel, this accepts a btnOk node of the wrong type; the member is then null and shows
    // up in the assertion in layer().
    bool bindMember(const std::string& name, Node* node) override {
        if (name == "btnOk") btnOk = dynamic_cast<ButtonTouchRule*>(node);
        else if (name == "ttfTitle") ttfTitle = node;
        else return false;
        return true;
    }
    ControlHandler resolveSelector(const std::string& name) override {
        if (name != "onOk") return nullptr;
        return [this](Object*, unsigned) { ++okRuns; };
    }
    void layoutDidLoad(Node*, LayoutReader*) override { ++setUps; }
};

}  // namespace

TEST(LayoutPanel, AMissingMemberRaisesTheAssertBoxAndThePanelStillWorks) {
    support::WidgetEnv env;
    installWidgetKindFactories();
    LoaderLibrary::shared()->registerLoader<TipsPanel>("TipsPanel");
    env.writeFile("Tips0.ccbi",
                  "<layout version=\"1\"><layer class=\"TipsPanel\">"
                  "<button member=\"btnOk\" selector=\"onOk\" pos=\"480,320\" size=\"160,56\" title=\"确定\"/>"
                  "</layer></layout>");  // no ttfTitle
    LogRecorder::clear();
    TipsPanel* panel = TipsPanel::layer("Tips0.ccbi");
    ASSERT_NE(panel, nullptr);
    auto boxes = LogRecorder::messageBoxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].title, "Assert error");
    // The box text names the source file and function, so renaming layer() or moving it elsewhere
    // breaks this expectation.
    EXPECT_NE(boxes[0].text.find("TouchRulesTest.cpp function:layer line:"), std::string::npos) << boxes[0].text;
    EXPECT_EQ(panel->setUps, 1);
    env.runScene(panel);
    env.tap(Point(480, 320));
    EXPECT_EQ(panel->okRuns, 1);
}
