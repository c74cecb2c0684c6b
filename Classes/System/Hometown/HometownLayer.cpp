/*
 * Draws the home city map and turns taps on its buildings into server requests. BuildingListInfo
 * holds the data; each building is a site node found by tag, whose children are addressed by
 * position. showUpBuilding must run before setBuildingState, because it stores the tag that links
 * an entry to its node. Occupied sites are kept in countdownNodes, which a one-second timer walks
 * until each occupation ends. A touch highlights a site in onTouchBegan, and onTouchEnded passes
 * the site under the release to actOnTag, which opens the ransom dialog or sends that building's
 * requests.
 */
#include "System/Hometown/HometownLayer.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

#include "Common/CommonDefine.h"
#include "Common/TipsSmall.h"
#include "Config/CityTables.h"
#include "Config/LeagueTables.h"
#include "Extension/AnimatePacker/AnimatePacker.h"
#include "Network/AppServerHomeRequests.h"
#include "Network/AppServerHometown.h"
#include "Network/AppServerTavern.h"
#include "Network/ResponseHelpers.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TapRule.h"
#include "Platform/TouchSwitch.h"
#include "Protocol/Building/BuildingMessages.h"
#include "System/Hometown/BuildingShapes.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/Hometown/HometownModels.h"
#include "System/Hometown/HometownScene.h"
#include "System/League/LeagueModels.h"
#include "System/Player/Player.h"
#include "engine/Action.h"
#include "engine/Button.h"
#include "engine/AudioPlayer.h"
#include "engine/Clock.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/TextLabel.h"

namespace {

// Positions of a site's children, in layout order: 0 is the picture, 3 the level label and, in a
// house, 4 the coin. Reordering the children in the layout breaks these lookups.
constexpr int kLevelIndex = 3;
constexpr int kCoinIndex = 4;
constexpr int kUnlockZ = 99;
constexpr int kRansomZ = 20;
// Equals the length of one pulse in fadePulse, 0.7 s out plus 0.7 s in, so a new pulse starts as
// the last one ends. Change them together.
constexpr float kPulseInterval = 1.4f;
constexpr float kHouseEarnDelay = 0.5f;
// Upper limit on the elapsed time handed to houseEarnDelay; from 5 s on, the earnings request is
// not sent.
constexpr float kHouseEarnLatest = 5.f;
constexpr const char* kUnlockFile = "unlock-building.xml";
constexpr const char* kUnlockAnimation = "unlock";

// The 23 bound building sprites (the world boss has none), in the order the set-up walks them.
constexpr const char* kMemberNames[HometownLayer::kMembers] = {
    "btnCity",    "btnAlchemy", "btnCollege", "btnForging", "btnHouse01", "btnHouse02", "btnHouse03", "btnHouse04",
    "btnHouse05", "btnHouse06", "btnHouse07", "btnHouse08", "btnHouse09", "btnHouse10", "btnInstitute", "btnMarket",
    "btnPub",     "btnQuarry",  "btnTraining", "btnLeague", "btnArena",  "btnGem",     "btnUgCity"};

// Sites whose level label stays hidden: pub, alliance hall, alchemy, arena and the site that opens
// onUgCity. Both the normal drawing and the end of the unlock effect ask here, so the two agree.
bool levelHidden(int tag) { return tag == 104 || tag == 107 || tag == 115 || tag == 121 || tag == 124; }

// A null node or one that is not a text label is ignored, so callers can pass the result of a
// child lookup unchecked.
void setText(engine::Node* node, const std::string& text) {
    if (auto* label = dynamic_cast<engine::TextLabel*>(node)) label->setString(text);
}

std::string levelText(int level) {
    char buffer[32];
    std::snprintf(buffer, sizeof buffer, "Lv%d", level);
    return buffer;
}

// Sounds are played from the writable folder, so the name is relative to it. Nothing plays while
// effects are switched off.
void playEffect(const char* name) {
    engine::AudioPlayer* audio = engine::AudioPlayer::getInstance();
    if (audio->isEffectsOn()) audio->playEffect(engine::FileUtils::getInstance()->getWritablePath() + name, false);
}

// The owner recorded with the building list, which the building checks name as the owner;
// onInstitute uses the player's own id instead.
int listOwner() { return BuildingListInfo::getInstance()->ownerId; }

}  // namespace

// ---------------------------------------------------------------- site lookups

bool HometownLayer::outlinesSet = false;

// Ids start at 1 and the table at 0, so id 1 reads entry 0. The check keeps the index inside the
// table, and the -1 for other ids is what callers catch with a tag below 0.
int HometownLayer::getBuildingTag(int buildId) {
    if (!isBuildingSite(buildId)) return -1;
    return kBuildIdToTag[static_cast<size_t>(buildId - 1)];
}

// The ten house tags are not one range: 104 and 107 to 109 lie between them and belong to other
// buildings, so a simple comparison of bounds would be wrong. The answer also decides which child
// positions a site uses.
bool HometownLayer::isHouse(int tag) {
    switch (tag) {
        case 101: case 102: case 103: case 105: case 106: case 110: case 111: case 112: case 113: case 114:
            return true;
        default:
            return false;
    }
}

// Reverse of getBuildingTag by linear search. Ids start at 1, which leaves 0 free to mean that no
// building has this tag.
int HometownLayer::buildIdOfTag(int tag) {
    for (int id = 1; id <= kBuildingSites; ++id)
        if (kBuildIdToTag[static_cast<size_t>(id - 1)] == tag) return id;
    return 0;
}

// ---------------------------------------------------------------- creation and set-up

HometownLayer* HometownLayer::create() { return engine::createAutoreleased<HometownLayer>(); }

// The loader must be registered before the read, since the layout names this class as a custom
// node. The cast gives null when the root turns out to be another type.
HometownLayer* HometownLayer::layer() {
    engine::LoaderLibrary::shared()->registerLoader(kLoaderName, std::make_shared<engine::NodeLoaderFor<HometownLayer>>());
    return dynamic_cast<HometownLayer*>(engine::LayoutReader::read(kLayoutFile));
}

// Running actions are paused before the map is built, so actions started by the new map are not
// among them. If the layout cannot be read, the scene is still returned, without a map.
engine::Scene* HometownLayer::scene() {
    engine::Director::getInstance()->getActionManager()->pauseAllRunningActions();
    engine::Scene* scene = engine::Scene::create();
    if (HometownLayer* map = layer()) {
        map->setKeypadEnabled(true);
        scene->addChild(map);
    }
    return scene;
}

bool HometownLayer::init() {
    if (!PlatformLayer::init()) return false;
    m_createdAt = engine::Clock::monotonic();
    setTouchEnabled(true);
    return true;
}

HometownLayer::~HometownLayer() = default;

// Accepts just the names in kMemberNames; false tells the reader that the name was not taken here.
// The nodes are stored by name for the shape set-up and the missing-member report.
bool HometownLayer::bindMember(const std::string& name, engine::Node* node) {
    for (const char* m : kMemberNames) {
        if (name == m) {
            m_members[name] = node;
            return true;
        }
    }
    return false;
}

// No button in the layout is wired to a handler: taps are worked out from building outlines in the
// touch methods.
engine::ControlHandler HometownLayer::resolveSelector(const std::string&) { return {}; }

// Uses find, so asking for an unbound name gives null and adds no empty entry to the map.
engine::Node* HometownLayer::member(const std::string& name) const {
    auto it = m_members.find(name);
    return it == m_members.end() ? nullptr : it->second;
}

void HometownLayer::layoutDidLoad(engine::Node* node, engine::LayoutReader*) {
    // The callback can come for a node other than this one, and the set-up must run once, so both
    // cases leave here.
    if (node != this || m_didLoad) return;
    m_didLoad = true;
    // A missing member leaves its site untappable; the rest of the map works.
    for (const char* m : kMemberNames)
        if (!member(m)) reportMissingMember("HometownLayer", m);
    setTag(kTag);
    showUpBuilding(0);
    // The outlines are stored outside the map object, and the flag is static, so a map created
    // later reuses them.
    if (!outlinesSet) {
        for (const char* m : kMemberNames) setBuildingShape(member(m));
        outlinesSet = true;
    }
    BuildingListInfo* list = BuildingListInfo::getInstance();
    // Occupations that arrived before the map existed are applied now, after showUpBuilding has
    // given the entries their tags. The list is cleared last because setBuildingState looks up
    // each arrival time in it.
    if (!list->pendingOccupations.empty()) {
        std::vector<int> ids;
        for (const auto& [id, occupation] : list->pendingOccupations) ids.push_back(id);
        for (int id : ids) setBuildingState(id);
        list->pendingOccupations.clear();
    }
    scheduleOnce(&HometownLayer::houseEarnDelay, kHouseEarnDelay);
}

// dt is the time that really passed since scheduling. Normally it is about 0.5 s and the request
// goes out; after a stall of, say, 6 s it is skipped.
void HometownLayer::houseEarnDelay(float dt) {
    if (dt < kHouseEarnLatest) HometownRequests::get()->sendHouseEarnList();
}

// The outline is built for the sprite's content size, with scale 1 on retina resources and 2
// otherwise. A null sprite or a tag outside the outline range is skipped, and such a site gets no
// outline from here.
void HometownLayer::setBuildingShape(engine::Node* sprite) {
    if (!sprite) return;
    const int tag = sprite->getTag();
    if (tag < buildingshapes::kFirstTag || tag > buildingshapes::kLastTag) return;
    const int scale = PlatformServices::resourceRetina() ? 1 : 2;
    const engine::Size& size = sprite->getContentSize();
    buildingshapes::setOutline(tag, size.width, size.height, scale);
}

// ---------------------------------------------------------------- drawing

engine::Node* HometownLayer::siteChild(int tag, int index) {
    engine::Node* site = getChildByTag(tag);
    // A negative index is refused before the cast, which would turn it into a huge unsigned
    // position.
    if (!site || index < 0) return nullptr;
    return site->childAt(static_cast<size_t>(index));
}

// Reads the drawn marker, not the building data, so whatever shows or hides a site's children also
// changes the answer. While moveToBuilding keeps them hidden, the site counts as free.
bool HometownLayer::isOccupied(int tag) {
    engine::Node* marker = siteChild(tag, markerIndex(tag));
    return marker && marker->isVisible();
}

void HometownLayer::showUpBuilding(float) {
    BuildingListInfo* list = BuildingListInfo::getInstance();
    // With no data yet, the player's own list is requested and nothing is drawn; listShown stays
    // false so that other code can tell.
    if (list->buildings.empty()) {
        list->listShown = false;
        HometownRequests::get()->sendBuildingList(Player::getInstance()->playerId);
        return;
    }
    for (S_BuildingInfo& entry : list->buildings) {
        // The building about to be unlocked is left undrawn once, so that moveToBuilding can
        // reveal it. Its nodeTag is not set here either; moveToBuilding does that. Resetting the
        // id to -1 lets the next pass draw it normally.
        if (entry.buildId == list->unlockingBuildId) {
            list->unlockingBuildId = -1;
            continue;
        }
        entry.nodeTag = getBuildingTag(entry.buildId);
        setBuildingLevel(entry.nodeTag, entry);
    }
    list->listShown = true;
}

// Draws one site from its entry. The site node and the picture inside it carry the same tag, which
// is why the tag is looked up twice.
void HometownLayer::setBuildingLevel(int tag, S_BuildingInfo info) {
    if (tag < 0) return;
    engine::Node* site = getChildByTag(tag);
    if (!site) return;
    site->setVisible(true);
    if (engine::Node* sprite = site->getChildByTag(tag)) sprite->setVisible(true);
    if (engine::Node* level = siteChild(tag, kLevelIndex)) {
        setText(level, levelText(info.level));
        if (levelHidden(tag)) level->setVisible(false);
    }
    // The city, tag 118, has no occupation display, so the marker positions are not touched for
    // it.
    if (tag == 118) return;
    const int m = markerIndex(tag);
    const bool occupied = info.occupyState >= 1;
    // emplace leaves an existing entry alone, so redrawing an occupied site does not add it twice.
    // A site drawn as free is not removed here; the next tick finds its label hidden and removes
    // it.
    if (occupied) countdownNodes.emplace(tag, site);
    for (int i = m; i < m + 3; ++i)
        if (engine::Node* child = siteChild(tag, i)) child->setVisible(occupied);
    if (!occupied) return;
    if (engine::Node* label = siteChild(tag, m + 2)) {
        // The label's tag stores the end time in seconds. updateCoolTime reads it back from there,
        // so the tag must not be used for anything else.
        label->setTag(info.occupyEndTime);
        setText(label, ctimeString(static_cast<long>(info.occupyEndTime - engine::Clock::seconds()), true));
    }
    startCountdown();
}

// The stored level is changed first, so a later redraw shows the new value even when the site is
// not on the map now.
void HometownLayer::updateLevel(int buildId, int tag, int level) {
    for (S_BuildingInfo& entry : BuildingListInfo::getInstance()->buildings)
        if (entry.buildId == buildId) entry.level = level;
    if (engine::Node* site = NodeHelpers::getChildByTag(this, tag, true))
        setText(site->childAt(kLevelIndex), levelText(level));
}

// One timer serves all occupied sites. The check keeps a second occupation from restarting the
// running interval.
void HometownLayer::startCountdown() {
    if (!isScheduled(&HometownLayer::updateCoolTime)) schedule(&HometownLayer::updateCoolTime, 1.0f);
}

// Marks a building as occupied in both data and drawing. It does nothing for an entry without a
// nodeTag, so the list must have been drawn first.
void HometownLayer::setBuildingState(int buildId) {
    BuildingListInfo* list = BuildingListInfo::getInstance();
    S_BuildingInfo* entry = list->findBuilding(buildId);
    if (!entry) return;
    engine::Node* site = entry->nodeTag >= 0 ? getChildByTag(entry->nodeTag) : nullptr;
    if (!site) return;
    const int tag = entry->nodeTag;
    auto pending = list->pendingOccupations.find(buildId);
    // An occupation that waited for the map counts from its arrival, not from now: one that
    // arrived 100 s ago has kOccupySeconds minus 100 left. Without a waiting entry the current
    // time is the start.
    const int64_t start = pending != list->pendingOccupations.end() ? pending->second.arrivalTime : engine::Clock::seconds();
    // The sum saturates at the 32-bit limit; a wrapped value would be a time in the past and end
    // the occupation at once.
    const int32_t end = saturatingAdd(start, kOccupySeconds);
    entry->occupyEndTime = end;
    // Any value of 1 or more counts as occupied in setBuildingLevel, and building ids start at 1.
    entry->occupyState = buildId;
    currentNode = site;
    countdownNodes.emplace(tag, site);
    const int m = markerIndex(tag);
    for (int i = m; i < m + 3; ++i)
        if (engine::Node* child = siteChild(tag, i)) child->setVisible(true);
    if (engine::Node* label = siteChild(tag, m + 2)) {
        label->setTag(end);
        setText(label, ctimeString(static_cast<long>(end - engine::Clock::seconds()), true));
    }
    startCountdown();
}

// Ends an occupation: the entry is cleared first, then the three marker children are hidden. A
// site that is not in countdownNodes keeps its drawing as it is.
void HometownLayer::resetBuildingState(int tag) {
    S_BuildingInfo* entry = nullptr;
    for (S_BuildingInfo& e : BuildingListInfo::getInstance()->buildings) {
        if (e.nodeTag == tag) {
            entry = &e;
            break;
        }
    }
    if (!entry) return;
    entry->occupyState = 0;
    entry->occupyEndTime = 0;
    auto it = countdownNodes.find(tag);
    if (it == countdownNodes.end() || !it->second) return;
    const int m = markerIndex(tag);
    for (int i = m; i < m + 3; ++i)
        if (engine::Node* child = it->second->childAt(static_cast<size_t>(i))) child->setVisible(false);
    countdownNodes.erase(it);
    // The timer stops with the last occupied site; startCountdown starts it again when needed.
    if (countdownNodes.empty()) unschedule(&HometownLayer::updateCoolTime);
}

void HometownLayer::updateCoolTime(float) {
    // Walk a copy of the tags: ending an occupation removes its entry.
    std::vector<int> tags;
    tags.reserve(countdownNodes.size());
    for (const auto& [tag, node] : countdownNodes) tags.push_back(tag);
    for (int tag : tags) {
        auto it = countdownNodes.find(tag);
        if (it == countdownNodes.end() || !it->second) continue;
        engine::Node* node = it->second;
        // The label is at position 7 in a house, whose coin takes position 4, and at 6 elsewhere.
        // It must be the same child that setBuildingLevel reaches as markerIndex plus 2.
        engine::Node* label = node->childAt(isHouse(node->getTag()) ? 7 : 6);
        if (!label) continue;
        // The remainder comes from the clock on each tick, so a late tick causes no drift. With an
        // end time of 1000, second 999 still shows 1 s left and second 1000 gives 0, which ends
        // the occupation.
        const int64_t remaining = static_cast<int64_t>(label->getTag()) - engine::Clock::seconds();
        if (remaining < 1 || !label->isVisible())
            resetBuildingState(tag);
        else
            setText(label, ctimeString(static_cast<long>(remaining), true));
    }
}

// Shows, updates or hides the coins over the houses. count must not exceed the number of entries;
// a null array is ignored.
void HometownLayer::setHouseEarn(int count, const S_HouseEarn* entries) {
    // The generator is seeded once per run of the program, however many maps are created.
    static bool seeded = false;
    if (!seeded) {
        engine::Random::seed(static_cast<uint32_t>(engine::Clock::seconds()));
        seeded = true;
    }
    if (!entries) return;
    for (int i = 0; i < count; ++i) {
        const int tag = getBuildingTag(entries[i].buildId);
        // Only houses have a coin: child 4 of any other site is its occupied marker.
        if (tag < 0 || !isHouse(tag) || !getChildByTag(tag)) continue;
        engine::Node* coin = siteChild(tag, kCoinIndex);
        if (!coin) continue;
        // Nothing to collect hides the coin, and any bobbing already running on it is left alone.
        if (entries[i].silver < 1) {
            coin->setVisible(false);
            continue;
        }
        char buffer[24];
        std::snprintf(buffer, sizeof buffer, "%i", entries[i].silver);
        setText(coin->childAt(3), buffer);
        coin->setVisible(true);
        // Without this, a second earnings list would add another bobbing motion on top of the
        // running one.
        coin->stopAllActions();
        // The remainder is 0 to 20, so each half of the bob lasts 0.30 to 0.50 s; a remainder of 7
        // gives 0.37 s. Different periods keep the coins from moving in step.
        const float period = static_cast<float>(engine::Random::next() % 21 + 30) / 100.f;
        const float d = PlatformServices::resourceRetina() ? 2.f : 4.f;
        coin->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::MoveBy::create(period, engine::Point(0, d)), engine::MoveBy::create(period, engine::Point(0, -d))})));
    }
}

// Puts the winning alliance's icon and name on the hall, tag 107. Level 0 means there is nothing
// to show and changes nothing, so it does not hide a badge already drawn.
void HometownLayer::setLeagueBadge() {
    LeagueBuildingInfo* league = LeagueBuildingInfo::getInstance();
    if (!league || league->winnerBadgeLevel == 0) return;
    engine::Node* hall = getChildByTag(107);
    if (!hall) return;
    // Without the alliance-level table there is no icon; the name still shows.
    ConfigLeagueLevel* levels = ConfigLeagueLevel::getInstance();
    const std::string icon = levels ? levels->getLeagueIcon(league->winnerBadgeLevel) : std::string();
    if (!icon.empty()) {
        if (auto* badge = dynamic_cast<SpriteFrameHelpers*>(hall->childAt(4))) {
            badge->setDisplayFrame(icon.c_str(), "union.plist", false);
            badge->setVisible(true);
        }
    }
    if (engine::Node* name = hall->childAt(6)) {
        setText(name, league->winnerBadgeText);
        name->setVisible(true);
    }
}

// ---------------------------------------------------------------- unlock

void HometownLayer::moveToBuilding(int buildId) {
    BuildingListInfo* list = BuildingListInfo::getInstance();
    list->unlockingBuildId = -1;
    S_BuildingInfo* entry = list->findBuilding(buildId);
    if (!entry) return;
    entry->nodeTag = getBuildingTag(buildId);
    const int tag = entry->nodeTag;
    engine::Node* site = tag >= 0 ? getChildByTag(tag) : nullptr;
    if (!site) return;
    auto* sprite = dynamic_cast<engine::Sprite*>(site->childAt(0));
    if (!sprite) return;

    // These two pointers mark the unlock as running. onTouchBegan tests unlockSprite, and
    // stopFadeAction uses both to restore the site.
    unlockNode = site;
    site->setVisible(true);
    unlockSprite = sprite;
    sprite->setVisible(false);
    const std::vector<engine::Node*>& children = site->getChildren();
    // Starts at 1 because child 0 is the picture, hidden just above. stopFadeAction decides later
    // which of these children return.
    for (size_t i = 1; i < children.size(); ++i) children[i]->setVisible(false);
    currentNode = site;
    if (tag != 107) setText(site->childAt(kLevelIndex), levelText(entry->level));

    // Scroll the building towards the middle, never past the map's edges; a map narrower than the
    // window does not scroll.
    const float width = getContentSize().width;
    const float window = engine::Director::getInstance()->getWinSize().width;
    const int edge = std::max(0, static_cast<int>((width - window) * 0.5f));
    // For a map 2000 wide in a window of 960 the limit is 520. A building at x 300 asks for 1000 -
    // 300 = 700 and gets 520; one at x 900 gets 100. The result is added to the map's present
    // position.
    const int e = std::clamp(static_cast<int>(width * 0.5f - sprite->getPosition().x), -edge, edge);
    const engine::Point at = getPosition();
    runAction(engine::MoveTo::create(0.4f, engine::Point(at.x + static_cast<float>(e), at.y)));

    AnimatePacker* packer = AnimatePacker::getInstance();
    packer->loadAnimations(kUnlockFile);
    engine::FiniteTimeAction* unlock = packer->getSequence(kUnlockAnimation);
    if (!unlock) return;

    engine::Sprite* effect = engine::Sprite::createWithFile("nil.png");
    // The blank sprite takes the size of the first animation frame, so that the anchor point below
    // is measured on the animation's real size.
    if (const ::Animate* a = packer->animateByName(kUnlockAnimation); a && !a->spriteFrames.empty()) {
        if (engine::SpriteFrame* first = SpriteFrameHelpers::spriteFrameByName(a->spriteFrames.front(), ""))
            effect->setContentSize(first->getOriginalSize());
    }
    effect->setAnchorPoint(engine::Point(0.5f, 0.25f));
    effect->setPosition(sprite->getPosition());
    site->addChild(effect, kUnlockZ);
    // The effect removes its own node at the end, so nothing has to keep a pointer to it.
    effect->runAction(engine::Sequence::create({engine::DelayTime::create(0.6f), unlock, engine::RemoveSelf::create()}));

    // The picture must be transparent before Show runs, or it would flash at full strength. It
    // appears at 0.5 s and is fully visible at 1.3 s, just before the first pulse at 1.4 s. The
    // sound at 0.6 s matches the start of the effect.
    sprite->setOpacity(0);
    sprite->runAction(engine::Sequence::create(
        {engine::DelayTime::create(0.5f), engine::Show::create(), engine::FadeIn::create(0.8f)}));
    schedule(&HometownLayer::fadePulse, kPulseInterval);
    scheduleOnce("unlockSound", [](float) { playEffect("unlock.mp3"); }, 0.6f);
}

// Once stopFadeAction has cleared the sprite, a leftover tick stops its own timer and touches
// nothing.
void HometownLayer::fadePulse(float) {
    if (!unlockSprite) {
        unschedule(&HometownLayer::fadePulse);
        return;
    }
    unlockSprite->runAction(engine::Sequence::create({engine::FadeOut::create(0.7f), engine::FadeIn::create(0.7f)}));
}

// Ends the pulse and restores the site. It can be called at any moment, even before the picture
// has appeared, so opacity and visibility are both set outright.
void HometownLayer::stopFadeAction() {
    if (!unlockSprite) return;
    unschedule(&HometownLayer::fadePulse);
    unlockSprite->stopAllActions();
    unlockSprite->setOpacity(255);
    unlockSprite->setVisible(true);
    unlockSprite = nullptr;
    if (!unlockNode) return;
    const int tag = unlockNode->getTag();
    const std::vector<engine::Node*>& children = unlockNode->getChildren();
    for (size_t i = 1; i < children.size(); ++i) {
        engine::Node* child = children[i];
        // Children 1 and 2 always return and the level label follows levelHidden. From 4 on, a
        // child returns only with a tag of 1 or more, which a countdown label has once it stores
        // an end time.
        if (i <= 2)
            child->setVisible(true);
        else if (i == 3)
            child->setVisible(!levelHidden(tag));
        else
            child->setVisible(child->getTag() >= 1);
    }
    unlockNode = nullptr;
}

// Plays the unlock effect at a point in map coordinates. Here it repeats without end, so it lasts
// until its node is removed, and no pointer to it is kept.
void HometownLayer::runUnlockAction(const engine::Point& point) {
    AnimatePacker* packer = AnimatePacker::getInstance();
    packer->loadAnimations(kUnlockFile);
    engine::FiniteTimeAction* unlock = packer->getSequence(kUnlockAnimation);
    if (!unlock) return;
    engine::Sprite* effect = engine::Sprite::createWithFile("nil.png");
    effect->setVisible(false);
    effect->setPosition(point);
    effect->setVisible(true);
    addChild(effect, kUnlockZ);
    effect->runAction(engine::RepeatForever::create(unlock));
}

// ---------------------------------------------------------------- ransom dialog

void HometownLayer::againstInfo(int buildId, int tag) {
    engine::Node* home = response::runningLayer();
    if (!home) return;
    TouchSwitch::setAcceptTouch(home, false, true);
    TipsSmall* dialog = TipsSmall::layer();
    const S_BuildingInfo r = BuildingListInfo::getInstance()->getBuildInfo(buildId);
    // The dialog carries the price, the building's id and type, and the map tag, so it can act on
    // the right site without asking the map.
    dialog->tipValue = r.ransomSilver;
    dialog->compensationArgs[0] = r.buildId;
    dialog->compensationArgs[1] = r.buildingType;
    dialog->compensationArgs[2] = tag;
    if (engine::Node* box = dialog->getChildByTag(kTipSmallCompensation)) {
        // The dialog always offers the full occupation time, whatever is left of it.
        setText(box->childAt(4), ctimeString(kOccupySeconds, true));
        ConfigArchitecture* names = ConfigArchitecture::getInstance();
        const std::string building = names ? names->getName(buildId) : std::string();
        char line[512];
        // The text says that the occupier, with level, has seized the player's building. Without
        // the name table the building name is empty, and a line too long for the buffer is cut
        // short.
        std::snprintf(line, sizeof line, "%s (Lv%d) 侵占了您的 %s", r.occupierName.c_str(), r.occupierLevel,
                      building.c_str());
        setText(box->childAt(6), line);
        // Offers to drive the invader out for this amount of silver.
        std::snprintf(line, sizeof line, "支付%d银币让侵略者滚出你的世界", r.ransomSilver);
        setText(box->childAt(8), line);
    }
    dialog->setTipType(kTipSmallCompensation);
    home->addChild(dialog, kRansomZ, kTagTipsSmall);
}

// ---------------------------------------------------------------- tap actions

void HometownLayer::markAwaiting() {
    engine::Node* home = response::runningLayer();
    if (auto* scene = dynamic_cast<HometownScene*>(home)) scene->awaitingReply = true;
    if (LoadingIndicator* indicator = LoadingIndicator::of(home)) indicator->displayLoading(kLoadingSeconds, true, engine::Point());
}

void HometownLayer::onCity(engine::Object*, unsigned) {
    markAwaiting();
    HometownRequests::get()->sendBuildingCheck(listOwner(), 1, kBuildingTypeCity);
}

void HometownLayer::onCollege(engine::Object*, unsigned) {
    markAwaiting();
    // The selector is set before the request goes out, so it is in place when the reply comes;
    // onForging does the same with 4.
    Player::getInstance()->queueSelector = 3;
    HometownRequests::get()->sendGetArray();
    HometownRequests::get()->sendBuildingCheck(listOwner(), 19, kBuildingTypeCollege);
}

void HometownLayer::onInstitute(engine::Object*, unsigned) {
    markAwaiting();
    HometownRequests::get()->sendBuildingCheck(Player::getInstance()->playerId, 20, kBuildingTypeInstitute);
}

void HometownLayer::onForging(engine::Object*, unsigned) {
    markAwaiting();
    Player::getInstance()->queueSelector = 4;
    HometownRequests::get()->sendGetArray();
    HometownRequests::get()->sendBuildingCheck(listOwner(), 18, kBuildingTypeForging);
}

void HometownLayer::onAlchemy(engine::Object*, unsigned) {
    markAwaiting();
    HomeRequests::get()->sendGetSmeltList();
}

void HometownLayer::onPub(engine::Object*, unsigned) {
    markAwaiting();
    // Set before either request, so a fast reply already finds it.
    PubInfo::getInstance()->openOnReply = 1;
    TavernRequests::get()->sendBPubFired();
    TavernRequests::get()->sendBPubUnlock();
}

void HometownLayer::onLeagueWar(engine::Object*, unsigned) {
    markAwaiting();
    // Notes that a tap asked for the alliance-war data, before the two requests are sent.
    leagueWarRequested = true;
    HomeRequests::get()->sendLeagueWarInfo();
    HomeRequests::get()->sendLeagueWarRank(1, 10);
}

void HometownLayer::onArena(engine::Object*, unsigned) {
    markAwaiting();
    HomeRequests::get()->sendArenaInfo();
}

void HometownLayer::onGem(engine::Object*, unsigned) {
    markAwaiting();
    HomeRequests::get()->sendGetGemPack();
}

void HometownLayer::onBossWorld(engine::Object*, unsigned) {
    markAwaiting();
    HomeRequests::get()->sendGetWorldBoss();
}

void HometownLayer::onUgCity(engine::Object*, unsigned) {
    markAwaiting();
    HomeRequests::get()->sendUgCityInfo();
}

void HometownLayer::onTraining(engine::Object*, unsigned) {
    markAwaiting();
    HometownRequests::get()->sendBuildingCheck(listOwner(), 17, kBuildingTypeTraining);
}

// Works on selectedHouse, which actOnTag must set first. It collects the house's silver and then
// asks to open the house.
void HometownLayer::onHouse(engine::Object*, unsigned) {
    markAwaiting();
    HometownRequests::get()->sendHouseEarn(selectedHouse);
    HometownRequests::get()->sendBuildingCheck(listOwner(), selectedHouse, kBuildingTypeHouse);
}

void HometownLayer::onQuarry(engine::Object*, unsigned) {
    markAwaiting();
    HometownRequests::get()->sendBuildingCheck(listOwner(), 12, kBuildingTypeQuarry);
}

void HometownLayer::onMarket(engine::Object*, unsigned) {
    markAwaiting();
    HometownRequests::get()->sendBuildingCheck(listOwner(), 15, kBuildingTypeMarket);
}

// ---------------------------------------------------------------- touches

void HometownLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, 0, false);
}

// Tests the picture's rectangle first and the building's outline second, so a touch on an empty
// corner of the picture does not count. A site without an outline cannot be hit.
bool HometownLayer::hitsSite(int tag, const engine::Touch* touch) {
    engine::Node* site = getChildByTag(tag);
    if (!site) return false;
    engine::Node* sprite = site->getChildByTag(tag);
    if (!sprite || !NodeHelpers::isTouchInside(sprite, touch, false)) return false;
    const b2PolygonShape* shape = buildingshapes::shapeForTag(tag);
    if (!shape) return false;
    const engine::Point local = sprite->convertTouchToNodeSpace(touch);
    const engine::Size& size = sprite->getContentSize();
    return shape->TestPoint(buildingshapes::testPointFor(local.x, local.y, size.width, size.height));
}

namespace {

// Whether the touch lies on a shown button of the home screen's HUD or its menu bar that takes
// touches. They lie above the map, and the map is offered a touch before the buttons are: the
// building under such a button is not what the player touched.
bool onHudButton(const engine::Touch* touch) {
    engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
    engine::Node* home = scene ? scene->childAt(0) : nullptr;
    engine::Node* hud = home ? home->getChildByTag(kTagHomeUINewLayer) : nullptr;
    // A hidden HUD covers nothing, so the map then keeps all touches.
    if (!hud || !NodeHelpers::isVisible(hud, true)) return false;
    std::vector<engine::Node*> stack{hud};
    while (!stack.empty()) {
        engine::Node* n = stack.back();
        stack.pop_back();
        // A hidden node is dropped with its whole subtree, since its children are not drawn
        // either. A disabled button does not claim the touch, but its children are still searched.
        if (!n->isVisible()) continue;
        auto* button = dynamic_cast<engine::Button*>(n);
        if (button && button->isEnabled() && NodeHelpers::isTouchInside(button, touch, false)) return true;
        for (engine::Node* child : n->getChildren()) stack.push_back(child);
    }
    return false;
}

}  // namespace

// Where outlines overlap, the lowest tag wins, whatever the drawing order. 0 means no building was
// hit.
int HometownLayer::siteAt(const engine::Touch* touch) {
    for (int tag = buildingshapes::kFirstTag; tag <= buildingshapes::kLastTag; ++tag)
        if (hitsSite(tag, touch)) return tag;
    return 0;
}

// Finds a world point where a tap really reaches this building. It probes a grid and keeps the
// point nearest the picture's centre that siteAt gives to this tag and no HUD button covers. When
// it returns false, world is unchanged.
bool HometownLayer::tapPointOf(int tag, engine::Point& world) {
    engine::Node* site = getChildByTag(tag);
    engine::Node* sprite = site ? site->getChildByTag(tag) : nullptr;
    if (!sprite) return false;
    const engine::Size& size = sprite->getContentSize();
    engine::Director* director = engine::Director::getInstance();
    constexpr float kStep = 4.f;
    float best = -1;
    // Probes sit in the middle of 4-unit cells, at 2, 6, 10 and so on. A picture of 100 by 80
    // takes 25 x 20 = 500 probes, each with a full hit test, so this is not for use on every
    // frame.
    for (float y = kStep * 0.5f; y < size.height; y += kStep) {
        for (float x = kStep * 0.5f; x < size.width; x += kStep) {
            const engine::Point at = sprite->convertToWorldSpace(engine::Point(x, y));
            engine::Touch touch;
            // A touch holds raw screen coordinates, so the design-space point is converted back
            // first.
            touch.begin(director->getView()->designToRaw(at));
            if (siteAt(&touch) != tag || onHudButton(&touch)) continue;
            const float dx = x - size.width * 0.5f, dy = y - size.height * 0.5f;
            // Squared distances are enough for a comparison and save the root; a negative best
            // means that no point has been found yet.
            const float d = dx * dx + dy * dy;
            if (best < 0 || d < best) {
                best = d;
                world = at;
            }
        }
    }
    return best >= 0;
}

bool HometownLayer::onTouchBegan(engine::Touch* touch) {
    if (!NodeHelpers::isVisible(this, true) || !isAcceptTouch()) return false;
    if (onHudButton(touch)) return false;  // the HUD button's own touch
    highlightedTag = 0;
    // Coins are tested before buildings because they float over the houses. A house that is
    // missing or occupied is passed over, so its coin cannot be collected.
    for (int buildId = PacketHouseEarn::kFirstHouse; buildId < PacketHouseEarn::kFirstHouse + PacketHouseEarn::kSlots;
         ++buildId) {
        const int tag = getBuildingTag(buildId);
        if (!getChildByTag(tag) || isOccupied(tag)) continue;
        engine::Node* coin = siteChild(tag, kCoinIndex);
        engine::Node* picture = coin ? coin->childAt(0) : nullptr;
        if (picture && NodeHelpers::isTouchInside(picture, touch, false)) {
            playEffect("coins_collect_01.mp3");
            HometownRequests::get()->sendHouseEarn(buildId);
            // The coin disappears at once, without waiting for the reply. Returning false below
            // gives up the touch, so the same tap does not also open the house.
            coin->setVisible(false);
            TapRule::clean(touch);
            return false;
        }
    }
    if (const int tag = siteAt(touch)) {
        highlightedTag = tag;
        // siteAt has just found both the site and its picture, so this chain needs no null check.
        if (auto* sprite = dynamic_cast<SpriteFrameHelpers*>(getChildByTag(tag)->getChildByTag(tag)))
            sprite->setHighlight(true, false, engine::Color3B{255, 255, 255}, 1.05f);
    }
    // A touch on the pulsing building ends the unlock effect and still goes on as an ordinary tap.
    if (unlockSprite && NodeHelpers::isTouchInside(unlockSprite, touch, false)) stopFadeAction();
    return true;
}

void HometownLayer::onTouchMoved(engine::Touch*) {}

void HometownLayer::onTouchEnded(engine::Touch* touch) {
    // The highlight is removed before the tap rule is asked, so it also goes away when the touch
    // turns out to be no tap.
    if (highlightedTag > 0) {
        engine::Node* site = getChildByTag(highlightedTag);
        if (auto* sprite = dynamic_cast<SpriteFrameHelpers*>(site ? site->getChildByTag(highlightedTag) : nullptr))
            sprite->setHighlight(false, false, engine::Color3B{255, 255, 255}, 1.05f);
    }
    highlightedTag = 0;
    if (!TapRule::isTouchUpEnable(touch)) return;
    // The building is looked up again at the release point, so the one that opens may differ from
    // the one highlighted.
    const int tag = siteAt(touch);
    if (!tag) return;
    playEffect("btn_click.mp3");
    actOnTag(tag);
}

// The order of the tests matters: houses need selectedHouse set, and the hall and the city must
// open without the occupied test that guards the rest.
void HometownLayer::actOnTag(int tag) {
    const int buildId = buildIdOfTag(tag);
    if (isHouse(tag)) {
        selectedHouse = buildId;
        if (isOccupied(tag))
            againstInfo(buildId, tag);
        else
            onHouse();
        return;
    }
    // The hall's children 4 and 6 hold the winner's badge and name, so it is handled before the
    // occupied test, which reads a site's marker child.
    if (tag == 107) {
        onLeagueWar();
        return;
    }
    if (tag == 118) {
        HometownRequests::get()->sendGetFreeOfWar();
        onCity();
        return;
    }
    if (isOccupied(tag)) {
        againstInfo(buildId, tag);
        return;
    }
    switch (tag) {
        case 104: onPub(); break;
        case 108: onQuarry(); break;
        case 109: onCollege(); break;
        case 115: onAlchemy(); break;
        case 116: onMarket(); break;
        case 117: onForging(); break;
        case 119: onTraining(); break;
        case 120: onInstitute(); break;
        case 121: onArena(); break;
        case 122: onGem(); break;
        case 124: onUgCity(); break;
        // A tag with no action is ignored; the click sound has already played.
        default: break;
    }
}

