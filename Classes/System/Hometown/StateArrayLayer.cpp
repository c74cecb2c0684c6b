/*
 * Builds a scrolling list with one row per player queue plus up to two purchase rows, and turns a
 * press on a row's button into the matching server request. The layout's load callback fills the
 * list, starts the slide-in and, if there is time to count, a one-second timer. Node tags link the
 * methods: a row and its confirm button carry the same index, and a countdown label carries its
 * remaining seconds. A refill swaps in a new scroll container, while one cleared queue is redrawn
 * in place. Closing runs once and ends with the list removing itself.
 */
#include "System/Hometown/StateArrayLayer.h"

#include <algorithm>

#include "Common/CommonDefine.h"
#include "Config/CityTables.h"
#include "Network/AppServerHometown.h"
#include "Network/AppServerMission.h"
#include "Network/ResponseHelpers.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "System/Player/Player.h"
#include "engine/Action.h"
#include "engine/Button.h"
#include "engine/Director.h"
#include "engine/NineSliceSprite.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"
#include "engine/Touch.h"

namespace {

// The children of a row: the queue part, the purchase part, the cost label.
constexpr int kRowQueue = 0;
constexpr int kRowBuy = 1;
constexpr int kRowCost = 2;
// Inside the queue part, by position.
enum E_QueueRowChild { kQueueTitle = 0, kQueueCountdown = 1, kQueueConfirm = 2, kQueueIcon = 3 };
// Inside the purchase part, by position.
enum E_BuyRowChild { kBuyText = 0, kBuyConfirm = 1 };

const engine::Color3B kBusyColour{255, 0, 0};
const engine::Color3B kIdleColour{67, 24, 13};

// Skips a null node or one that is not a text label, so callers can pass the result of at()
// unchecked.
void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(node)) label->setString(text);
}

// A null parent yields null, so a lookup through a row part needs no check between its steps.
engine::Node* at(engine::Node* parent, int index) { return parent ? parent->childAt(index) : nullptr; }

// Shows one queue in its row: title, countdown (seconds kept in the label's tag), cost, the clear
// button (only when clearing costs something) and the colours of a busy or idle queue.
void fillQueueRow(engine::Node* row, const S_QueueState& q, int index) {
    // The row itself must exist; a missing part or child only leaves that piece undrawn.
    engine::Node* part = row->getChildByTag(kRowQueue);
    engine::Node* title = at(part, kQueueTitle);
    engine::Node* countdown = at(part, kQueueCountdown);
    engine::Node* cost = row->getChildByTag(kRowCost);
    ConfigArray* table = ConfigArray::getInstance();
    setText(title, table ? table->getTitle(q.queueType) : std::string());
    if (countdown) {
        // countDown works from this tag and the text only displays it, so the two are written
        // together.
        countdown->setTag(q.seconds);
        setText(countdown, ctimeString(q.seconds, true));
    }
    if (engine::Node* confirm = at(part, kQueueConfirm)) {
        // onConfirm reads this tag back as the index into the player's queues.
        confirm->setTag(index);
        confirm->setVisible(q.price >= 1);
    }
    setText(cost, itoas(q.price));
    const engine::Color3B& colour = q.busy == 1 ? kBusyColour : kIdleColour;
    // Colours are set for idle queues too, so a row redrawn after clearing goes back from red.
    for (engine::Node* n : {title, countdown, cost})
        if (n) n->setColor(colour);
}

}  // namespace

StateArrayLayer* StateArrayLayer::create() { return engine::createAutoreleased<StateArrayLayer>(); }

StateArrayLayer* StateArrayLayer::layer() {
    engine::LoaderLibrary::shared()->registerLoader<StateArrayLayer>(kLoaderName);
    return dynamic_cast<StateArrayLayer*>(engine::LayoutReader::read(kLayoutFile));
}

float StateArrayLayer::rowHeight() { return PlatformServices::resourceRetina() ? 35.f : 70.f; }

namespace {

// Serves both the binding by name and the check for unbound members in layoutDidLoad, so a newly
// bound node is entered here once.
const S_Member<StateArrayLayer> kMembers[] = {
    MEMBERS(StateArrayLayer, sprBoard, btnClose, svList)
};

}  // namespace

bool StateArrayLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler StateArrayLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(StateArrayLayer, onClose, onConfirm)});
}

void StateArrayLayer::layoutDidLoad(engine::Node* node, engine::LayoutReader*) {
    // Rows are read with this object as their owner, so a callback for a node other than the list
    // itself is ignored; m_didLoad keeps the set-up from running twice.
    if (node != this || m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "StateArrayLayer");
    const bool counting = updatePanelInfo();
    const float width = getContentSize().width;
    // Starts one full width to the left of its resting place; the move to x = 0 then slides it in.
    setPosition(engine::Point(-width, 0));
    runAction(engine::Sequence::create({engine::DelayTime::create(kSlideDelay),
                                        engine::MoveTo::create(kSlideIn, engine::Point(0, 0))}));
    if (counting && Player::getInstance()->queueFigures[2] > 0) schedule(&StateArrayLayer::countDown, 1.f);
    setTouchEnabled(true);
}

bool StateArrayLayer::updatePanelInfo() {
    Player* p = Player::getInstance();
    const int trainingPrice = p->queueFigures[0];
    const int buildingPrice = p->queueFigures[1];
    // Probes until the first null, so n counts the queues without a gap and getQueue(i) can be
    // dereferenced for each i below n.
    int n = 0;
    while (p->getQueue(n)) ++n;
    bool anyLeft = false;
    if (!svList) {
        // The loading display is taken down on this exit as well as at the end.
        response::hideLoading(response::runningLayer(), 0);
        return false;
    }
    const float d = rowHeight();
    const int extra = (trainingPrice >= 1 ? 1 : 0) + (buildingPrice >= 1 ? 1 : 0);
    const engine::Size view = svList->getViewSize();
    // At least as tall as the view, so a short list still starts at the top. With 3 queues, both
    // offers, a row height of 70 and a view of 300, the height is 350: row 0 sits at y = 280, row
    // 4 at 0, and the content is moved to -50 so that its top meets the view's top.
    const float height = std::max(view.height, static_cast<float>(n + extra) * d);
    engine::Node* content = engine::Layer::create();
    content->setContentSize(engine::Size(view.width, height));

    bool rowsOk = true;
    // A row that cannot be read ends the filling and also drops the purchase rows; the rows made
    // so far are still shown.
    for (int i = 0; i < n && rowsOk; ++i) {
        engine::Node* row = engine::LayoutReader::read(kRowFile, this);
        if (!row) {
            rowsOk = false;
            break;
        }
        const S_QueueState& q = *p->getQueue(i);
        fillQueueRow(row, q, i);
        if (q.seconds > 0) anyLeft = true;
        if (engine::Node* part = at(row->getChildByTag(kRowQueue), kQueueIcon)) {
            if (auto* icon = dynamic_cast<SpriteFrameHelpers*>(part)) {
                ConfigArray* table = ConfigArray::getInstance();
                const std::string name = table ? table->getIcon(q.queueType) : std::string();
                const std::string sheet = table ? table->getPlist(q.queueType) : std::string();
                if (!name.empty()) icon->setDisplayFrame(name.c_str(), sheet.c_str(), true);
            }
        }
        row->setPosition(engine::Point(0, height - d * static_cast<float>(i + 1)));
        // The tag is the queue index, by which updateSelect finds the row again.
        content->addChild(row, 0, i);
    }
    // The purchase rows: training first, building below it (or in its place when no training
    // queue can be bought). Each button's tag tells onConfirm what to buy.
    int place = n;
    // Place and tag are kept apart: with 3 queues and no training offer, the building row takes
    // place 3 but keeps tag 4, so onConfirm does not mistake it for the training offer.
    auto addBuyRow = [&](const char* text, int tag, int price) {
        engine::Node* row = engine::LayoutReader::read(kRowFile, this);
        if (!row) {
            rowsOk = false;
            return;
        }
        if (engine::Node* queuePart = row->getChildByTag(kRowQueue)) queuePart->setVisible(false);
        engine::Node* part = row->getChildByTag(kRowBuy);
        if (part) part->setVisible(true);
        setText(at(part, kBuyText), text);
        if (engine::Node* confirm = at(part, kBuyConfirm)) confirm->setTag(tag);
        setText(row->getChildByTag(kRowCost), itoas(price));
        row->setPosition(engine::Point(0, height - d * static_cast<float>(place + 1)));
        content->addChild(row, 0, tag);
        ++place;
    };
    if (rowsOk && trainingPrice >= 1) addBuyRow("增加训练队列", n, trainingPrice);
    if (rowsOk && buildingPrice >= 1) addBuyRow("增加建造队列", n + 1, buildingPrice);

    content->setPosition(engine::Point(0, view.height - height));
    svList->setContainer(content);
    svList->updateInset();
    response::hideLoading(response::runningLayer(), 0);
    return anyLeft;
}

void StateArrayLayer::updateSelect(int index) {
    Player* p = Player::getInstance();
    // The queue must still be in the player's list after clearing, since its new figures are read
    // from there.
    const S_QueueState* q = p->getQueue(index);
    if (!q) {
        GAME_ASSERT(q != nullptr);
        return;
    }
    engine::Node* content = svList ? svList->getContainer() : nullptr;
    engine::Node* row = content ? content->getChildByTag(index) : nullptr;
    if (!row) return;
    fillQueueRow(row, *q, index);
}

// Lowers each visible label's tag by one and rewrites its text. A label at 1 is drawn once more as
// 0 and then skipped, so the timer stops on the first tick that finds nothing above 0.
void StateArrayLayer::countDown(float) {
    engine::Node* content = svList ? svList->getContainer() : nullptr;
    bool changed = false;
    if (content) {
        for (engine::Node* row : content->getChildren()) {
            engine::Node* label = at(row->getChildByTag(kRowQueue), kQueueCountdown);
            if (!label || label->getTag() <= 0 || !label->isVisible()) continue;
            const int left = label->getTag() - 1;
            label->setTag(left);
            setText(label, ctimeString(left, true));
            changed = true;
        }
    }
    if (!changed) unschedule(&StateArrayLayer::countDown);
}

void StateArrayLayer::onConfirm(engine::Object* sender, unsigned) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button) return;
    // Stored before the request goes out, so that updateSelect() without an argument can redraw
    // this row later.
    selectedRow = button->getTag();
    Player* p = Player::getInstance();
    int n = 0;
    while (p->getQueue(n)) ++n;
    // With 3 queues, tags 0 to 2 clear a queue, 3 buys a training queue and 4 a building queue.
    // The count is taken anew here, so it must match the one the rows were tagged with.
    if (selectedRow >= 0 && selectedRow < n) {
        const S_QueueState* q = p->getQueue(selectedRow);
        HometownRequests::get()->sendClearArray(q->queueId, q->queueType);
    } else if (selectedRow == n) {
        MissionRequests::get()->sendBuyTraining();
    } else {
        MissionRequests::get()->sendBuyBuilding();
    }
}

void StateArrayLayer::onClose(engine::Object*, unsigned) { closeList(); }

void StateArrayLayer::closeList() {
    // Both a tap outside and the close button lead here; the flag keeps a second one from starting
    // another slide.
    if (m_closing) return;
    m_closing = true;
    // An unfinished slide-in would otherwise pull against the slide-out.
    stopAllActions();
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    setTouchEnabled(false);
    // The parent takes touches again at once, before the slide-out has ended.
    if (engine::Node* home = getParent()) TouchSwitch::setAcceptTouch(home, true, true);
    runAction(engine::Sequence::create({engine::MoveTo::create(kSlideOut, engine::Point(-getContentSize().width, 0)),
                                        engine::RemoveSelf::create(true)}));
}

void StateArrayLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

// Accepts touches anywhere on the screen, since a tap outside the board is what closes the list.
bool StateArrayLayer::onTouchBegan(engine::Touch*) { return !m_closing && NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

void StateArrayLayer::onTouchEnded(engine::Touch* touch) {
    if (m_closing) return;
    // The button is tested besides the board, so that a press on it is left to its own handler.
    if (NodeHelpers::isTouchInside(sprBoard, touch, true) || NodeHelpers::isTouchInside(btnClose, touch, true)) return;
    closeList();
    // Nothing below reacts to the tap that closed the list.
    TapRule::clean(touch);
}
