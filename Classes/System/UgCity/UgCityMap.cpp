/*
 * Draws one city's cells from the UgCityInfo slots and moves the player's figure between them. A
 * flight places the figure at once; a walk is copied into a fixed array and run one step at a
 * time, with moveStepFinish starting the next step or ending the walk. Both ways end by writing
 * the node and facing back to UgCityInfo and then handing an event code to the delegate, so the
 * slots are current when the delegate acts. A scheduled camera update shifts the layer to follow
 * the figure.
 */
#include "System/UgCity/UgCityMap.h"

#include <algorithm>

#include "Common/CommonDefine.h"
#include "Config/ConfigUgCity.h"
#include "Config/HeroTables.h"
#include "Platform/MemberTable.h"
#include "Platform/PlatformServices.h"
#include "Platform/SpriteFrameHelpers.h"
#include "System/Battle/JActor.h"
#include "System/Player/Player.h"
#include "System/UgCity/UgCityDelegate.h"
#include "System/UgCity/UgCityInfo.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"

namespace {

constexpr int kFacingMirrored = 2;
constexpr int kPictureTag = 0;

}  // namespace

UgCityMap* UgCityMap::create() { return engine::createAutoreleased<UgCityMap>(); }

UgCityMap* UgCityMap::layer() {
    const std::string file = UgCityInfo::getInstance()->mapName() + ".ccbi";
    if (!engine::FileUtils::getInstance()->isFileExist(file)) {
        engine::log("underground city: no board layout %s", file.c_str());
        return nullptr;
    }
    engine::LoaderLibrary::shared()->registerLoader<UgCityMap>(kLoaderName);
    return dynamic_cast<UgCityMap*>(engine::LayoutReader::read(file));
}

bool UgCityMap::init() { return PlatformLayer::init(); }

namespace {

const S_Member<UgCityMap> kMembers[] = {
    MEMBERS(UgCityMap, nodePath, sprPlayer)
};

}  // namespace

bool UgCityMap::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

void UgCityMap::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    // A second load notice would add another figure, so just the first one builds the map.
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "UgCityMap");
    initMap();
}

void UgCityMap::initMap() {
    const UgCityInfo* city = UgCityInfo::getInstance();
    ConfigUgCity* table = ConfigUgCity::getInstance();
    // The clamp keeps the pair index inside the cell range: the last pair, i = 499, ends at slot 7
    // + 2 * 499 + 1 = 1006, one before kStepCount.
    const int cells = std::clamp(city->slots[UgCityInfo::kCellCount], 0, UgCityInfo::kCellRoom);
    for (int i = 0; i < cells && nodePath; ++i) {
        const int tag = city->pairFirst(UgCityInfo::kCells, i);
        if (tag == 0) continue;
        engine::Node* node = nodePath->getChildByTag(tag);
        const UgCityItem* row = table ? table->getItem(tag) : nullptr;
        if (!node || !row) continue;
        engine::Node* picture = node->getChildByTag(kPictureTag);
        if (auto* sprite = dynamic_cast<SpriteFrameHelpers*>(picture))
            sprite->setDisplayFrame(row->icon.c_str(), row->plist.c_str(), false);
        if (picture) picture->setVisible(city->pairSecond(UgCityInfo::kCells, i) != 0);
    }
    ConfigHeros* heroes = ConfigHeros::getInstance();
    const std::string resource = heroes ? heroes->getResource(Player::getInstance()->headHeroId) : std::string();
    if (sprPlayer && !resource.empty())
        if (JActor* actor = JActor::create(nullptr, resource)) {
            figure = actor;
            sprPlayer->addChild(actor);
            play("stand");
        }
    schedule(&UgCityMap::updateCamera);
}

void UgCityMap::play(const std::string& animation) {
    if (!figure) return;
    figure->runAnimation(animation);
    m_animation = animation;
}

// Goes through world space because the node and the figure hang under different parents. When the
// node, the figure or its parent is missing, found is false and the result is the figure's own
// position, or the origin without a figure.
engine::Point UgCityMap::nodePosition(int tag, bool& found) const {
    found = false;
    engine::Node* node = nodePath ? nodePath->getChildByTag(tag) : nullptr;
    if (!node || !figure || !figure->getParent()) return figure ? figure->getPosition() : engine::Point();
    found = true;
    return figure->getParent()->convertToNodeSpace(nodePath->convertToWorldSpace(node->getPosition()));
}

engine::Point UgCityMap::figurePosition() const {
    if (!figure || !figure->getParent()) return engine::Point();
    return const_cast<UgCityMap*>(this)->convertToNodeSpace(figure->getParent()->convertToWorldSpace(figure->getPosition()));
}

void UgCityMap::flyToMap(int node, int facing, int event) {
    if (figure) {
        figure->setFlipX(facing == kFacingMirrored);
        m_left = facing == kFacingMirrored;
        play("stand");
        bool found = false;
        const engine::Point at = nodePosition(node, found);
        if (found) figure->setPosition(at);
    }
    // The slots change even when the layout lacks the node; the next walk takes its start from
    // them.
    UgCityInfo* city = UgCityInfo::getInstance();
    city->slots[UgCityInfo::kNode] = node;
    city->slots[UgCityInfo::kFacing] = facing;
    if (delegate) delegate->doEvent(event);
}

void UgCityMap::moveToMap(int count, const S_UgCityPair* pairs, int event) {
    const UgCityInfo* city = UgCityInfo::getInstance();
    walkEvent = event;
    walkIndex = 0;
    // The walk opens with the node the figure stands on, so 3 steps give a walkLength of 4; that
    // first move normally ends at once.
    walk[0] = {city->slots[UgCityInfo::kNode], city->slots[UgCityInfo::kFacing], 1.f};
    const int steps = std::clamp(count, 0, static_cast<int>(kWalkRoom) - 1);
    for (int i = 0; i < steps && pairs; ++i) walk[static_cast<size_t>(i + 1)] = {pairs[i].first, pairs[i].second, 1.f};
    walkLength = steps + 1;
    moveToMap(walk[0].node, walk[0].factor, 0);
}

void UgCityMap::moveToMap(int node, float factor, int) {
    // Without a figure the points are run through at once, so the event still reaches the
    // delegate.
    if (!figure) {
        moveStepFinish();
        return;
    }
    bool found = false;
    const engine::Point target = nodePosition(node, found);
    const engine::Point here = figure->getPosition();
    if (!found || (here.x == target.x && here.y == target.y)) {
        moveStepFinish();
        return;
    }
    // The direction comes from the x positions and not from the step's facing; a purely vertical
    // step faces right. The animation restarts just when the direction turns or the figure was not
    // moving, so steps in one direction run on without a break.
    const bool left = here.x > target.x;
    if (left != m_left || m_animation != "move") {
        figure->setFlipX(left);
        play("move");
    }
    m_left = left;
    // With a factor of 1 a step takes 0.3 seconds, however far apart the nodes are.
    figure->runAction(engine::Sequence::create({engine::MoveTo::create(factor * kStepTime, target),
                                                engine::CallFunc::create([this](engine::Node*) { moveStepFinish(); })}));
}

void UgCityMap::moveStepFinish() {
    ++walkIndex;
    if (walkIndex < walkLength) {
        const WalkPoint& next = walk[static_cast<size_t>(walkIndex)];
        moveToMap(next.node, next.factor, 0);
        return;
    }
    UgCityInfo* city = UgCityInfo::getInstance();
    const WalkPoint& last = walk[static_cast<size_t>(std::max(0, walkLength - 1))];
    city->slots[UgCityInfo::kNode] = last.node;
    city->slots[UgCityInfo::kFacing] = last.facing;
    // An event with value 0 takes the picture off the landing cell; a walk with event 0 leaves it.
    if (walkEvent != 0 && city->slots[UgCityInfo::kEventValue] == 0) setMapNodeVisible(last.node, false);
    play("stand");
    if (delegate) delegate->doEvent(walkEvent);
}

void UgCityMap::setMapNodeVisible(int tag, bool visible) {
    engine::Node* node = nodePath ? nodePath->getChildByTag(tag) : nullptr;
    if (engine::Node* picture = node ? node->getChildByTag(kPictureTag) : nullptr) picture->setVisible(visible);
}

engine::Point UgCityMap::cameraFor(const engine::Point& p, const engine::Point& m, const engine::Size& window) {
    const bool retina = PlatformServices::resourceRetina();
    const float left = retina ? 100.f : 200.f, right = retina ? 150.f : 300.f;
    const float bottom = retina ? 20.f : 40.f, top = retina ? 150.f : 300.f;
    engine::Point out = m;
    // With a right margin of 300, a window 960 wide, p.x = 1000 and m.x = 0, the figure is past
    // 660, so x becomes 960 - 300 - 1000 = -340 and the figure shows at 660.
    if (p.x + m.x < left)
        out.x = left - p.x;
    else if (p.x + m.x > window.width - right)
        out.x = window.width - right - p.x;
    // The cap at 0 keeps this branch from pushing the map up past y = 0: p.y = 10 with a margin of
    // 40 would give 30, but 0 is used.
    if (p.y + m.y < bottom)
        out.y = std::min(0.f, bottom - p.y);
    else if (p.y + m.y > window.height - top)
        out.y = window.height - top - p.y;
    return out;
}

void UgCityMap::updateCamera(float) {
    if (!figure) return;
    const engine::Point m = getPosition();
    const engine::Point next = cameraFor(figurePosition(), m, engine::Director::getInstance()->getWinSize());
    if (next.x != m.x || next.y != m.y) setPosition(next);
}
