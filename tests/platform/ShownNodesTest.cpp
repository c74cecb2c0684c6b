// What a player sees inside a scroll view that clips its contents: a button scrolled out of the
// view is not shown, and a press by the player's view drags the list until it is, then touches it.
#include <gtest/gtest.h>

#include <string>

#include "PlatformFixture.h"
#include "Platform/ShownNodes.h"
#include "engine/LayoutReader.h"
#include "engine/ScrollView.h"
#include "support/PlayerView.h"

namespace platformtest {
namespace {

// A column of 100 x 100 points at (400, 200) over a container of 100 x 400: "onNear" in the view,
// "onFar" 300 points above its middle (inside the window), "onGone" 150 points to its right.
constexpr const char* kColumn = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout version="1">
  <layer size="960,640">
    <scrollView member="svColumn" viewSize="100,100" direction="vertical" containerSize="100,400" pos="400,200">
      <button selector="onNear" pos="50,50" size="80,40" title="near"/>
      <button selector="onFar" pos="50,350" size="80,40" title="far"/>
      <button selector="onGone" pos="200,50" size="80,40" title="gone"/>
    </scrollView>
  </layer>
</layout>)";

class Column : public engine::Object, public engine::MemberBinder, public engine::SelectorResolver {
public:
    engine::ScrollView* view = nullptr;
    std::string pressed;
    bool bindMember(const std::string& name, engine::Node* node) override {
        if (name != "svColumn") return false;
        view = dynamic_cast<engine::ScrollView*>(node);
        return view != nullptr;
    }
    engine::ControlHandler resolveSelector(const std::string& name) override {
        return [this, name](engine::Object*, unsigned) { pressed += name + " "; };
    }
};

class ShownNodesTest : public PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        m_column = engine::Ref<Column>::adopt(new Column);
        engine::Node* root = engine::LayoutReader::readFromData(kColumn, "column.ccbi", m_column.get());
        ASSERT_NE(root, nullptr);
        runScene()->addChild(root);
        ASSERT_NE(m_column->view, nullptr);
        step();
    }
    engine::Control* control(const std::string& selector) {
        for (engine::Node* n : ShownNodes::inDrawOrder(m_column->view))
            if (auto* c = dynamic_cast<engine::Control*>(n); c && c->boundSelector() == selector) return c;
        return nullptr;
    }
    engine::Ref<Column> m_column;
};

TEST_F(ShownNodesTest, WhatTheViewClipsIsNotShownUnlessItDrawsUnclipped) {
    struct Row {
        const char* selector;
        bool clipping, shown, scrolledAway;
    } rows[] = {
        {"onNear", true, true, false},  {"onFar", true, false, true},  {"onGone", true, false, true},
        {"onNear", false, true, false}, {"onFar", false, true, false}, {"onGone", false, true, false},
    };
    for (const Row& r : rows) {
        SCOPED_TRACE(std::string(r.selector) + (r.clipping ? " clipped" : " unclipped"));
        m_column->view->setClippingToBounds(r.clipping);
        EXPECT_EQ(player::shown(control(r.selector)), r.shown);
        EXPECT_EQ(ShownNodes::isScrolledAway(control(r.selector)), r.scrolledAway);
        EXPECT_EQ(player::button(r.selector) != nullptr, r.shown);
    }
}

TEST_F(ShownNodesTest, APressDragsTheListUntilTheButtonIsInItsViewAndTheListStaysThere) {
    ASSERT_TRUE(player::press("onFar"));
    EXPECT_EQ(m_column->pressed, "onFar ");
    EXPECT_TRUE(player::shown(control("onFar")));
    EXPECT_FALSE(player::shown(control("onNear")));
    // No glide after the drags: the list stands where the finger left it.
    const engine::Point offset = m_column->view->getContentOffset();
    advance(1.0);
    EXPECT_EQ(m_column->view->getContentOffset(), offset);
    // And back down for the near one.
    ASSERT_TRUE(player::press("onNear"));
    EXPECT_EQ(m_column->pressed, "onFar onNear ");
}

TEST_F(ShownNodesTest, AButtonTheListCannotBringIntoViewIsNotPressed) {
    // A vertical list does not move sideways.
    EXPECT_FALSE(player::press("onGone"));
    EXPECT_EQ(m_column->pressed, "");
    engine::Point from, to;
    EXPECT_FALSE(ShownNodes::dragIntoView(control("onGone"), from, to));
    EXPECT_FALSE(ShownNodes::dragIntoView(control("onNear"), from, to)) << "nothing clips it";
}

}  // namespace
}  // namespace platformtest
