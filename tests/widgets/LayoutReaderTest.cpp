// The layout reader: our XML dialect, loaders, owners' roles, sub-files and failures.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <algorithm>
#include <cstdint>
#include <ctime>
#include <map>

#include "support/TempDir.h"
#include "support/WidgetFixtures.h"
#include "engine/BitmapLabel.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/EditBox.h"
#include "engine/FileUtils.h"
#include "engine/LayoutReader.h"
#include "engine/Log.h"
#include "engine/NineSliceSprite.h"
#include "engine/Scene.h"
#include "engine/ScrollView.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"

using namespace engine;

namespace {

// Writes small layout files to disk, reads them into node trees and checks the tree, who was
// offered its members and selectors, and how reads fail. The test classes record what the reader
// hands them, and three of their create functions count into g_loaderCalls, so a test can show
// that a refused read made no node through them. SetUp puts the resources and loaders in place
// before the first read. Later tests change files or loaders between two reads, to check that a
// tree kept from the first is not used when stale.
int g_loaderCalls = 0;

// A panel class playing all three owner roles.
class CityLayer : public Layer, public MemberBinder, public SelectorResolver, public LoadListener {
public:
    static CityLayer* create() {
        ++g_loaderCalls;
        return createAutoreleased<CityLayer>();
    }
    std::map<std::string, Node*> members;
    std::vector<std::string> refused;
    std::vector<std::string> fired;
    int didLoad = 0;
    // Set from inside layoutDidLoad, since looking at the members after the read could not tell
    // whether they were bound before that callback.
    bool membersInPlaceAtLoad = false;

    // Returning false turns the member down; the read goes on and the node keeps its name from the
    // file.
    bool bindMember(const std::string& name, Node* node) override {
        if (name == "notMine") {
            refused.push_back(name);
            return false;
        }
        members[name] = node;
        return true;
    }
    // A null handler leaves the control without an action. The lambda copies name, because the
    // reference need not outlive the call, but holds this as a plain pointer, so the layer has to
    // live as long as its buttons can fire.
    ControlHandler resolveSelector(const std::string& name) override {
        if (name == "onUnknown") return nullptr;
        return [this, name](Object*, unsigned) { fired.push_back(name); };
    }
    void layoutDidLoad(Node*, LayoutReader*) override {
        ++didLoad;
        membersInPlaceAtLoad = members.count("btnUpgrade") == 1;
    }
};

// A nested custom class binding its own members.
class ItemNode : public Node, public MemberBinder, public LoadListener {
public:
    static ItemNode* create() {
        ++g_loaderCalls;
        return createAutoreleased<ItemNode>();
    }
    std::map<std::string, Node*> members;
    int didLoad = 0;
    std::string loadedFrom;
    bool bindMember(const std::string& name, Node* node) override {
        members[name] = node;
        return true;
    }
    // Records the file name the reader reports. For a row pulled in by a subFile element that is
    // the outer file being read, city.ccbi, not option-item.ccbi.
    void layoutDidLoad(Node*, LayoutReader* reader) override {
        ++didLoad;
        loadedFrom = reader->fileName();
    }
};

// An owner passed to read for rows.
class RowOwner : public Object, public MemberBinder, public SelectorResolver {
public:
    std::vector<std::string> bound, fired;
    bool bindMember(const std::string& name, Node*) override {
        bound.push_back(name);
        return true;
    }
    // The tag is read when the button fires, giving for instance onGo@9 for tag 9. The downcast is
    // unchecked, so the sender has to be a Node.
    ControlHandler resolveSelector(const std::string& name) override {
        return [this, name](Object* sender, unsigned) {
            fired.push_back(name + "@" + std::to_string(static_cast<Node*>(sender)->getTag()));
        };
    }
};

class WrongKind : public Node {
public:
    static WrongKind* create() {
        ++g_loaderCalls;
        return createAutoreleased<WrongKind>();
    }
};

// The layer has eight direct children; the scroll view sits inside the hidden node and is not one
// of them. The sprite's mystery attribute is unknown to the reader, which must log it and go on.
// The owner accepts the first button's member and selector and refuses those of the second.
const char* kCity = R"(<?xml version="1.0" encoding="UTF-8"?>
<layout version="1">
  <layer class="CityLayer">
    <nineSlice member="sprBoard" frame="board.png" sheet="current02.plist" insets="20,20,20,20"
               size="720,480" pos="480,300"/>
    <label member="ttfLevel" text="1" font="Sans" fontSize="20" color="255,230,0" pos="300,500"
           anchor="0,0.5" dimensions="120,24" hAlign="left"/>
    <bitmapLabel member="ttfPower" font="num_white.fnt" text="0" pos="700,560"/>
    <button member="btnUpgrade" selector="onUpgrade" tag="3" pos="480,110" size="160,56"
            sheet="current03.plist" background="bt-selectone1.png"
            background-disabled="bt-selectone2.png" title="升级" title-disabled="已满级" enabled="false"/>
    <button member="notMine" selector="onUnknown" tag="4" pos="100,100" size="10,10"/>
    <node tag="0" visible="false">
      <scrollView member="svList" viewSize="600,300" direction="vertical" pos="180,140" containerSize="600,900">
        <subFile file="option-item.ccbi" tag="7" pos="0,200" member="item7"/>
      </scrollView>
    </node>
    <sprite member="sprFlag" picture="flag.png" flipX="true" rotation="90" scale="0.5" mystery="1"/>
    <editBox member="ebContent" size="200,40" placeholder="输入" maxLength="8" inputFlag="0"/>
  </layer>
</layout>
)";

// The two members go to ItemNode, the root of this file, while selectorTarget sends onGo to the
// owner of the read. ItemNode resolves no selectors itself, so the button gets a handler when an
// owner that does is passed in.
const char* kItem = R"(<layout version="1">
  <node class="ItemNode" size="600,100">
    <label member="ttfName" text="row"/>
    <button member="btnGo" selector="onGo" selectorTarget="owner" tag="9" pos="500,50" size="80,40"/>
  </node>
</layout>)";

class LayoutTest : public ::testing::Test {
protected:
    support::WidgetEnv env;

    // Runs for each test on a fresh fixture. The loader library is shared, so registering both
    // classes here also puts back a loader that an earlier test replaced or removed.
    void SetUp() override {
        g_loaderCalls = 0;
        env.writePng("current02.png", 128, 128);
        env.writeFile("current02.plist", support::frameListXml("current02.png", {{"board.png", Rect(0, 0, 60, 60), false, {}, {}, {}}}));
        env.writePng("current03.png", 128, 128);
        env.writeFile("current03.plist",
                      support::frameListXml("current03.png", {{"bt-selectone1.png", Rect(0, 0, 60, 30), false, {}, {}, {}},
                                                              {"bt-selectone2.png", Rect(0, 30, 60, 30), false, {}, {}, {}}}));
        env.writeFile("num_white.fnt", support::fntText("num_white.png", 26, "0123456789", 14));
        env.writePng("flag.png", 40, 20);
        env.writeFile("city.ccbi", kCity);
        env.writeFile("option-item.ccbi", kItem);
        LoaderLibrary::shared()->registerLoader<CityLayer>("CityLayer");
        LoaderLibrary::shared()->registerLoader<ItemNode>("ItemNode");
    }
};

}  // namespace

TEST_F(LayoutTest, BuildsTheTreeBindsMembersAndSelectors) {
    Node* root = LayoutReader::read("city.ccbi");
    ASSERT_NE(root, nullptr);
    auto* city = dynamic_cast<CityLayer*>(root);
    ASSERT_NE(city, nullptr);
    EXPECT_EQ(city->didLoad, 1);
    EXPECT_TRUE(city->membersInPlaceAtLoad);
    EXPECT_EQ(city->refused, std::vector<std::string>{"notMine"});
    ASSERT_EQ(city->childrenCount(), 8u);  // document order at z 0

    auto* board = dynamic_cast<NineSliceSprite*>(city->members["sprBoard"]);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board, city->childAt(0));
    EXPECT_EQ(board->getContentSize(), Size(720, 480));
    EXPECT_EQ(board->getInsets(), (Insets{20, 20, 20, 20}));
    EXPECT_EQ(board->frameName(), "board.png");
    EXPECT_EQ(board->layoutName(), "sprBoard");

    auto* level = dynamic_cast<TextLabel*>(city->members["ttfLevel"]);
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->getString(), "1");
    EXPECT_EQ(level->getFontSize(), 20);
    EXPECT_EQ(level->getColor(), (Color3B{255, 230, 0}));
    EXPECT_EQ(level->getAnchorPoint(), Point(0, 0.5f));
    EXPECT_EQ(level->getContentSize(), Size(120, 24));
    EXPECT_EQ(level->getHorizontalAlignment(), kTextAlignLeft);
    EXPECT_EQ(level->getVerticalAlignment(), kTextAlignMiddle);

    auto* power = dynamic_cast<BitmapLabel*>(city->members["ttfPower"]);
    ASSERT_NE(power, nullptr);
    EXPECT_EQ(power->getContentSize(), Size(14, 26));

    auto* upgrade = dynamic_cast<Button*>(city->members["btnUpgrade"]);
    ASSERT_NE(upgrade, nullptr);
    EXPECT_EQ(upgrade->getTag(), 3);
    EXPECT_FALSE(upgrade->isEnabled());
    // The layout disables this button, so its current title and background are the disabled ones.
    // The highlighted state has no background of its own and falls back to the normal one.
    EXPECT_EQ(upgrade->currentTitle(), "已满级");
    EXPECT_EQ(upgrade->titleForState(kControlStateNormal), "升级");
    EXPECT_EQ(upgrade->currentBackground()->frameName(), "bt-selectone2.png");
    EXPECT_EQ(upgrade->backgroundForState(kControlStateHighlighted)->frameName(), "bt-selectone1.png");
    EXPECT_EQ(upgrade->getContentSize(), Size(160, 56));
    // Fires although the button is disabled: sending by code does not go through touch handling,
    // so the selector's binding can be tested here.
    upgrade->sendActionsForControlEvents(kControlEventTouchUpInside);
    EXPECT_EQ(city->fired, std::vector<std::string>{"onUpgrade"});
    // The refused member still carries its name; the refused selector binds nothing.
    Node* refusedButton = city->childAt(4);
    EXPECT_EQ(refusedButton->layoutName(), "notMine");
    static_cast<Button*>(refusedButton)->sendActionsForControlEvents(kControlEventTouchUpInside);
    EXPECT_EQ(city->fired.size(), 1u);

    // Tag 0 is a tag like any other: the untagged board stands earlier among the children but is
    // not what this lookup finds.
    Node* hidden = city->getChildByTag(0);
    ASSERT_NE(hidden, nullptr);
    EXPECT_FALSE(hidden->isVisible());
    auto* list = dynamic_cast<ScrollView*>(city->members["svList"]);
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->getParent(), hidden);
    EXPECT_EQ(list->getDirection(), kScrollViewDirectionVertical);
    EXPECT_EQ(list->getViewSize(), Size(600, 300));
    EXPECT_EQ(list->getContainerSize(), Size(600, 900));

    // The sub-file's root goes into the container, with the including element's attributes.
    ASSERT_EQ(list->getContainer()->childrenCount(), 1u);
    auto* item = dynamic_cast<ItemNode*>(list->getContainer()->childAt(0));
    ASSERT_NE(item, nullptr);
    // Tag and position come from the subFile element; option-item.ccbi sets neither on its root.
    EXPECT_EQ(item->getTag(), 7);
    EXPECT_EQ(item->getPosition(), Point(0, 200));
    EXPECT_EQ(item->didLoad, 1);
    EXPECT_EQ(item->loadedFrom, "city.ccbi");
    EXPECT_EQ(city->members["item7"], item);  // the subFile element belongs to the including file
    EXPECT_EQ(item->members.size(), 2u);      // the row's own members go to the row class
    ASSERT_NE(item->members["btnGo"], nullptr);
    // Without an owner, "owner" is the file's root: the item file's own root here.
    static_cast<Button*>(item->members["btnGo"])->sendActionsForControlEvents(kControlEventTouchUpInside);
    // ItemNode resolves no selectors, so the event goes nowhere and the list keeps its one earlier
    // entry. The outer root must not step in as the owner.
    EXPECT_TRUE(city->fired.size() == 1u);

    auto* flag = dynamic_cast<Sprite*>(city->members["sprFlag"]);
    ASSERT_NE(flag, nullptr);
    EXPECT_EQ(flag->getContentSize(), Size(40, 20));
    EXPECT_TRUE(flag->isFlipX());
    EXPECT_EQ(flag->getRotation(), 90);
    EXPECT_EQ(flag->getScale(), 0.5f);
    auto* box = dynamic_cast<EditBox*>(city->members["ebContent"]);
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getMaxLength(), 8);
    // The attribute is the number 0, which is read as the password flag. The placeholder is shown
    // unmasked even so.
    EXPECT_EQ(box->getInputFlag(), kEditBoxInputFlagPassword);
    EXPECT_EQ(box->shownText(), "输入");

    bool loggedMystery = false;
    for (const auto& l : LogRecorder::logLines()) loggedMystery |= l.find("mystery") != std::string::npos;
    EXPECT_TRUE(loggedMystery);
    EXPECT_TRUE(LogRecorder::messageBoxes().empty());
}

TEST_F(LayoutTest, ARowReadWithAnOwnerSendsItsButtonToTheOwner) {
    // Held for the whole test, because the button's handler keeps a plain pointer to the owner.
    Ref<RowOwner> owner = Ref<RowOwner>::adopt(new RowOwner());
    Node* row = LayoutReader::read("option-item.ccbi", owner.get());
    ASSERT_NE(row, nullptr);
    auto* item = dynamic_cast<ItemNode*>(row);
    ASSERT_NE(item, nullptr);
    EXPECT_EQ(item->members.size(), 2u);
    EXPECT_TRUE(owner->bound.empty());  // members target the row class, selectors the owner
    Scene* scene = env.runScene(row);
    (void)scene;
    // The row is left at its default place in the scene, so the button's own position is also
    // where to tap.
    env.tap(Point(500, 50));
    EXPECT_EQ(owner->fired, std::vector<std::string>{"onGo@9"});
    EXPECT_EQ(Director::getInstance()->getTouchDispatcher()->priorityOf(static_cast<Button*>(item->members["btnGo"])),
              kControlTouchPriority);
}

TEST_F(LayoutTest, ReRegisteringALoaderReplacesIt) {
    int made = 0;
    struct Counting : NodeLoader {
        int* made;
        Node* createNode() override {
            ++*made;
            return ItemNode::create();
        }
    };
    auto loader = std::make_shared<Counting>();
    loader->made = &made;
    // The second registration takes the place of the first, and both of the loader from SetUp. If
    // registrations added up, one read could call createNode more than once.
    LoaderLibrary::shared()->registerLoader("ItemNode", loader);
    LoaderLibrary::shared()->registerLoader("ItemNode", loader);
    ASSERT_NE(LayoutReader::read("option-item.ccbi"), nullptr);
    EXPECT_EQ(made, 1);
}

TEST_F(LayoutTest, FailuresGiveNullWithOneLogLineAndCallNoLoader) {
    struct Case {
        const char* what;
        std::string main;
        std::string extra;  // written as "extra.ccbi"
    };
    // A root with a registered loader: if nodes were made before the whole file had been checked,
    // g_loaderCalls would no longer be 0 when a later element fails.
    const std::string head = "<layout version=\"1\"><layer class=\"CityLayer\">";
    const std::string tail = "</layer></layout>";
    // The XML reader allows 100 levels per file; a read allows 256 across its sub-files.
    std::string deep, deepEnd;
    // Ninety levels stay below the limit of 100 for one file. Three such files chained through
    // subFile, as in the first case, reach 270 and pass the 256 allowed for one read.
    for (int i = 0; i < 90; ++i) deep += "<node>", deepEnd += "</node>";
    env.writeFile("deep2.ccbi", "<layout version=\"1\">" + deep + deepEnd + "</layout>");
    const Case cases[] = {
        {"elements nested too deeply across sub-files", head + deep + "<subFile file=\"extra.ccbi\"/>" + deepEnd + tail,
         "<layout version=\"1\">" + deep + "<subFile file=\"deep2.ccbi\"/>" + deepEnd + "</layout>"},
        {"not XML", "this is not xml", ""},
        {"not a layout", "<plist/>", ""},
        {"two roots", "<layout version=\"1\"><node/><node/></layout>", ""},
        {"wrong version", "<layout version=\"2\"><node/></layout>", ""},
        {"unknown element", head + "<table/>" + tail, ""},
        {"unknown class", head + "<node class=\"Nobody\"/>" + tail, ""},
        {"malformed pair", head + "<node pos=\"1;2\"/>" + tail, ""},
        {"malformed colour", head + "<label color=\"300,0,0\"/>" + tail, ""},
        {"malformed boolean", head + "<node visible=\"yes\"/>" + tail, ""},
        {"malformed tag", head + "<node tag=\"x\"/>" + tail, ""},
        {"scroll view without view size", head + "<scrollView/>" + tail, ""},
        {"missing sub-file", head + "<subFile file=\"gone.ccbi\"/>" + tail, ""},
        {"sub-file without file", head + "<subFile/>" + tail, ""},
        {"failing sub-file", head + "<subFile file=\"extra.ccbi\"/>" + tail, "<layout version=\"1\"><bogus/></layout>"},
        {"sub-file cycle", head + "<subFile file=\"extra.ccbi\"/>" + tail,
         "<layout version=\"1\"><node><subFile file=\"extra.ccbi\"/></node></layout>"},
        {"sub-file including the file that includes it", head + "<subFile file=\"extra.ccbi\"/>" + tail,
         "<layout version=\"1\"><node><subFile file=\"bad.ccbi\"/></node></layout>"},
        // Sixteen levels of files each including the next four times: without a limit on the
        // elements of one read this would read the last file 4^15 times.
        {"sub-files multiplying their reads", head + "<subFile file=\"fan0.ccbi\"/>" + tail, "<layout/>"},
    };
    // Files fan0 to fan14 each include the next one four times and fan15 ends the chain, so fan15
    // would be read 4^15 = 1,073,741,824 times. The chain is too short to reach the nesting limit,
    // so the count of elements has to stop it.
    for (int i = 0; i < 16; ++i) {
        std::string next = "<subFile file=\"fan" + std::to_string(i + 1) + ".ccbi\"/>";
        env.writeFile("fan" + std::to_string(i) + ".ccbi",
                      i == 15 ? "<layout version=\"1\"><node/></layout>"
                              : "<layout version=\"1\"><node>" + next + next + next + next + "</node></layout>");
    }
    for (const auto& c : cases) {
        // The same name is rewritten for each case. An extra.ccbi left from an earlier case does
        // not matter, as the cases without one do not include it.
        env.writeFile("bad.ccbi", c.main);
        if (!c.extra.empty()) env.writeFile("extra.ccbi", c.extra);
        LogRecorder::clear();
        g_loaderCalls = 0;
        EXPECT_EQ(LayoutReader::read("bad.ccbi"), nullptr) << c.what;
        EXPECT_EQ(g_loaderCalls, 0) << c.what;
        auto lines = LogRecorder::logLines();
        ASSERT_EQ(lines.size(), 1u) << c.what;
        EXPECT_NE(lines[0].find("line"), std::string::npos) << c.what;
    }
    LogRecorder::clear();
    EXPECT_EQ(LayoutReader::read("no-such.ccbi"), nullptr);
    EXPECT_EQ(LogRecorder::logLines().size(), 1u);
    // The same depth in one file alone is fine.
    env.writeFile("deep.ccbi", "<layout version=\"1\">" + deep + deepEnd + "</layout>");
    EXPECT_NE(LayoutReader::read("deep.ccbi"), nullptr);
}

TEST_F(LayoutTest, ALoaderNodeOfTheWrongKindFails) {
    LoaderLibrary::shared()->registerLoader<WrongKind>("WrongKind");
    // The class is known and has a loader, but a button element needs a Button, so the whole read
    // is given up with one log line.
    env.writeFile("wrong.ccbi", "<layout version=\"1\"><button class=\"WrongKind\"/></layout>");
    LogRecorder::clear();
    EXPECT_EQ(LayoutReader::read("wrong.ccbi"), nullptr);
    EXPECT_EQ(LogRecorder::logLines().size(), 1u);
}

TEST_F(LayoutTest, KindFactoriesMakeSubclassesForPlainElements) {
    class MyButton : public Button {
    public:
        static MyButton* create() { return createAutoreleased<MyButton>(); }
    };
    // A kind factory serves elements that name no class, as the label and button in
    // option-item.ccbi do.
    LayoutReader::setKindFactory("button", [] { return static_cast<Node*>(MyButton::create()); });
    LayoutReader::setKindFactory("label", [] { return static_cast<Node*>(Node::create()); });  // wrong kind
    Node* row = LayoutReader::read("option-item.ccbi");
    ASSERT_NE(row, nullptr);
    auto* item = static_cast<ItemNode*>(row);
    EXPECT_NE(dynamic_cast<MyButton*>(item->members["btnGo"]), nullptr);
    EXPECT_NE(dynamic_cast<TextLabel*>(item->members["ttfName"]), nullptr);  // the engine's, after a log line
    // Null removes the factory. The file has not changed since the last read, so getting a plain
    // Button next shows that a kept tree does not hold on to the factory's choice.
    LayoutReader::setKindFactory("button", nullptr);
    row = LayoutReader::read("option-item.ccbi");
    EXPECT_EQ(dynamic_cast<MyButton*>(static_cast<ItemNode*>(row)->members["btnGo"]), nullptr);
}

// Missing pictures and fonts do not fail a read, unlike a missing sub-file: the nodes are made and
// stay empty. The bitmap label has the text 12 but measures nothing without its font.
TEST_F(LayoutTest, AMissingPictureOrFontLeavesAnEmptyNode) {
    env.writeFile("thin.ccbi",
                  "<layout version=\"1\"><node><sprite picture=\"gone.png\"/><bitmapLabel font=\"gone.fnt\" text=\"12\"/>"
                  "<sprite frame=\"gone.png\" sheet=\"gone.plist\"/></node></layout>");
    Node* root = LayoutReader::read("thin.ccbi");
    ASSERT_NE(root, nullptr);
    ASSERT_EQ(root->childrenCount(), 3u);
    EXPECT_EQ(static_cast<Sprite*>(root->childAt(0))->getTexture(), nullptr);
    EXPECT_EQ(static_cast<BitmapLabel*>(root->childAt(1))->getContentSize(), Size());
}

// A row file is read hundreds of times by a long list; its checked tree is kept, but never past a
// change of what it was made from.
namespace {

// Accepts null, because dynamic_cast of a null pointer gives null. A failed read or a wrong root
// then shows up as a differing text, not as a crash.
std::string rowTextOf(Node* row) {
    auto* item = dynamic_cast<ItemNode*>(row);
    auto* label = item ? dynamic_cast<TextLabel*>(item->members["ttfName"]) : nullptr;
    return label ? label->getString() : std::string("<no label>");
}

// Texts of equal length give files of equal size, so aaaa and bbbb cannot be told apart by size.
// The text goes in unescaped and must not hold quotes or markup characters.
std::string itemRow(const std::string& text) {
    return "<layout version=\"1\"><node class=\"ItemNode\"><label member=\"ttfName\" text=\"" + text +
           "\"/></node></layout>";
}

// Backdates a written file, as an installed resource is: its time alone then vouches for its text.
void backdate(const std::string& path) {
    // UTIME_OMIT leaves the access time as it is; the second entry, the modification time, is set
    // one hour back.
    struct timespec times[2] = {{0, UTIME_OMIT}, {0, 0}};
    times[1].tv_sec = ::time(nullptr) - 3600;
    // A failed ASSERT in a helper returns from the helper alone; the test that called it is marked
    // failed but runs on.
    ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0) << path;
}

}  // namespace

TEST_F(LayoutTest, AKeptTreeIsNeverUsedPastAChangeOfItsFiles) {
    struct Case {
        const char* what;
        bool backdated;  // the first text was written long before the first read
        bool viaSubFile;
    };
    const Case cases[] = {
        {"fresh file rewritten at the same size", false, false},
        {"installed file rewritten at the same size", true, false},
        {"fresh sub-file rewritten at the same size", false, true},
        {"installed sub-file rewritten at the same size", true, true},
    };
    for (const auto& c : cases) {
        env.writeFile("row.ccbi", itemRow("aaaa"));
        env.writeFile("list.ccbi", "<layout version=\"1\"><node><subFile file=\"row.ccbi\"/></node></layout>");
        // Backdating covers the first version. The rewrite below gets the current time, so here
        // the file times differ clearly, while in the fresh cases the two writes may come so close
        // that neither time nor size gives the change away.
        if (c.backdated) {
            backdate(env.dir.writable() + "row.ccbi");
            backdate(env.dir.writable() + "list.ccbi");
        }
        const char* file = c.viaSubFile ? "list.ccbi" : "row.ccbi";
        // Through the list the row is the first child of the wrapping node; read directly it is
        // the root. A null result is passed on to rowTextOf, which handles it.
        auto textOf = [&](Node* n) { return rowTextOf(c.viaSubFile && n ? n->childAt(0) : n); };
        EXPECT_EQ(textOf(LayoutReader::read(file)), "aaaa") << c.what;
        EXPECT_EQ(textOf(LayoutReader::read(file)), "aaaa") << c.what;  // from the kept tree
        // The row file alone changes. For a read of list.ccbi the outer file is untouched, so a
        // kept tree has to be checked against its sub-files too. The next case writes aaaa over
        // bbbb, again at the same size.
        env.writeFile("row.ccbi", itemRow("bbbb"));
        EXPECT_EQ(textOf(LayoutReader::read(file)), "bbbb") << c.what;
    }
}

TEST_F(LayoutTest, AKeptTreeWhoseClassLostItsLoaderFailsWithoutCallingALoader) {
    // Leaves a checked tree behind. No file changes afterwards, so the failure below can come from
    // the loader library alone.
    ASSERT_NE(LayoutReader::read("city.ccbi"), nullptr);
    LoaderLibrary::shared()->unregisterLoader("ItemNode");
    LogRecorder::clear();
    g_loaderCalls = 0;
    EXPECT_EQ(LayoutReader::read("city.ccbi"), nullptr);
    EXPECT_EQ(g_loaderCalls, 0);  // the city's own loader is not called either
    EXPECT_EQ(LogRecorder::logLines().size(), 1u);
    LoaderLibrary::shared()->registerLoader<ItemNode>("ItemNode");
    EXPECT_NE(LayoutReader::read("city.ccbi"), nullptr);
}

TEST_F(LayoutTest, EveryReadOfAKeptTreeLogsItsUnknownAttributesAgain) {
    // The first round reads the files and the second uses the kept tree. The message must appear
    // once in each, so reusing the tree may not skip it.
    for (int read = 0; read < 2; ++read) {
        LogRecorder::clear();
        ASSERT_NE(LayoutReader::read("city.ccbi"), nullptr);
        int unknown = 0;
        for (const auto& line : LogRecorder::logLines())
            if (line.find("unknown attribute mystery") != std::string::npos) ++unknown;
        EXPECT_EQ(unknown, 1) << "read " << read;
    }
}

TEST_F(LayoutTest, AnUpdateLandingInTheWritableDirectoryReplacesTheInstalledFile) {
    support::TempDir installed;  // (it takes the writable directory over: give it back)
    FileUtils::getInstance()->setWritablePath(env.dir.writable());
    const std::string path = installed.write("res/row.ccbi", itemRow("old"));
    backdate(path);
    FileUtils::getInstance()->addSearchPath(installed.path() + "res/");
    EXPECT_EQ(rowTextOf(LayoutReader::read("row.ccbi")), "old");
    EXPECT_EQ(rowTextOf(LayoutReader::read("row.ccbi")), "old");
    // The installed file stays as it was, so checking its time would not reveal the update. The
    // name has to be looked up again, and the writable directory wins over the search path added
    // above.
    env.writeFile("row.ccbi", itemRow("new"));
    EXPECT_EQ(rowTextOf(LayoutReader::read("row.ccbi")), "new");
}

// While frames run, a kept tree is checked against its files from memory: building a row again asks
// the file system nothing, and a rewrite by another writer is read from the next frame on.
TEST_F(LayoutTest, WhileFramesRunAKeptTreeIsBuiltWithoutSystemCallsAndARewriteIsReadNextFrame) {
    FileUtils* files = FileUtils::getInstance();
    env.writeFile("row.ccbi", itemRow("aaaa"));
    env.writeFile("list.ccbi", "<layout version=\"1\"><node><subFile file=\"row.ccbi\"/></node></layout>");
    env.step();
    auto listText = [](Node* n) { return rowTextOf(n ? n->childAt(0) : nullptr); };
    EXPECT_EQ(listText(LayoutReader::read("list.ccbi")), "aaaa");
    // Each round starts a new frame, so the result cannot rest on a check made earlier in the same
    // frame.
    for (int again = 0; again < 2; ++again) {
        env.step();
        const uint64_t before = files->lookupSystemCalls();
        EXPECT_EQ(listText(LayoutReader::read("list.ccbi")), "aaaa");
        EXPECT_EQ(files->lookupSystemCalls() - before, 0u);
    }
    env.writeFile("row.ccbi", itemRow("bbbb"));  // the sub-file rewritten in place
    // A rewrite is promised to be seen from the next frame on, so one has to pass before reading
    // again.
    env.step();
    EXPECT_EQ(listText(LayoutReader::read("list.ccbi")), "bbbb");
    EXPECT_EQ(rowTextOf(LayoutReader::read("row.ccbi")), "bbbb");
}

namespace {

// A viewer of another panel's layout: it takes no member and no selector.
class Viewer : public Layer, public MemberBinder, public SelectorResolver, public LoadListener {
public:
    static Viewer* create() { return createAutoreleased<Viewer>(); }
    std::vector<std::string> offered;
    int didLoad = 0;
    // Members and selectors go into one list and both are refused; the read must still succeed and
    // report back through layoutDidLoad.
    bool bindMember(const std::string& name, Node*) override {
        offered.push_back(name);
        return false;
    }
    ControlHandler resolveSelector(const std::string& name) override {
        offered.push_back(name);
        return nullptr;
    }
    void layoutDidLoad(Node*, LayoutReader*) override { ++didLoad; }
};

}  // namespace

TEST_F(LayoutTest, ReadAsMakesTheRootWithAnotherLoaderAndLeavesInnerClassesTheirOwn) {
    LoaderLibrary::shared()->registerLoader<Viewer>("Viewer");
    Node* root = LayoutReader::readAs("city.ccbi", "Viewer");
    auto* viewer = dynamic_cast<Viewer*>(root);
    ASSERT_NE(viewer, nullptr);
    EXPECT_EQ(g_loaderCalls, 1);  // the row's ItemNode only: no CityLayer
    EXPECT_EQ(viewer->didLoad, 1);
    EXPECT_NE(std::find(viewer->offered.begin(), viewer->offered.end(), "btnUpgrade"), viewer->offered.end());
    EXPECT_NE(std::find(viewer->offered.begin(), viewer->offered.end(), "onUpgrade"), viewer->offered.end());
    // The same file read plainly afterwards still makes its own class.
    EXPECT_NE(dynamic_cast<CityLayer*>(LayoutReader::read("city.ccbi")), nullptr);

    LogRecorder::clear();
    g_loaderCalls = 0;
    // The replacement class is checked before a loader is called, so an unknown one gives null and
    // one log line, even though the file itself reads well under its own class.
    EXPECT_EQ(LayoutReader::readAs("city.ccbi", "NoSuchViewer"), nullptr);
    EXPECT_EQ(g_loaderCalls, 0);
    EXPECT_EQ(LogRecorder::logLines().size(), 1u);
}

TEST_F(LayoutTest, ReadAsNeedsNoLoaderForTheClassItReplaces) {
    LoaderLibrary::shared()->registerLoader<Viewer>("Viewer");
    // The read below succeeds without this loader because the class named in the file is not
    // needed when another one is given for the root.
    LoaderLibrary::shared()->unregisterLoader("CityLayer");
    EXPECT_NE(dynamic_cast<Viewer*>(LayoutReader::readAs("city.ccbi", "Viewer")), nullptr);
    LogRecorder::clear();
    EXPECT_EQ(LayoutReader::read("city.ccbi"), nullptr);  // read as itself it still needs its own
    ASSERT_EQ(LogRecorder::logLines().size(), 1u);
    EXPECT_NE(LogRecorder::logLines()[0].find("unknown class CityLayer"), std::string::npos);
    EXPECT_EQ(LayoutReader::readFromData("<layout version=\"1\"><layer class=\"CityLayer\"/></layout>", "x.ccbi"),
              nullptr);
}
