/*
 * Builds the result panel after a battle and leads from it to a replay, to closing or to another
 * part of the game. Once the layout is read, Battle's outcome picks the victory or the defeat
 * view, and BattleLBInfo supplies what they show. On a victory, flying icons report back through
 * callbacks that carry no row or slot; the m_pending arrays hold those still waiting, with -1 for
 * a free entry. The buttons reset BattleLBInfo or mark the battle as a replay before they change
 * Battle's state, so the next state starts from the values set here.
 */
#include "System/Battle/BattleOverLayer.h"

#include <algorithm>
#include <cstdio>

#include "Common/CommonDefine.h"
#include "Config/HeroTables.h"
#include "Config/ItemTables.h"
#include "Config/SkillTables.h"
#include "Config/CityTables.h"
#include "Extension/AnimatePacker/AnimatePacker.h"
#include "Network/AppConnect.h"
#include "Network/AppServerCampaign.h"
#include "Platform/FloatingTip.h"
#include "Platform/LabelEffects.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TapRule.h"
#include "System/Battle/Battle.h"
#include "System/Battle/BattleScene.h"
#include "System/Battle/JActor.h"
#include "System/Hometown/HometownModels.h"
#include "System/Player/Player.h"
#include "System/Player/User.h"
#include "System/Player/Warrior.h"
#include "engine/Action.h"
#include "engine/AudioPlayer.h"
#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/Layer.h"
#include "engine/Log.h"
#include "engine/TextLabel.h"

namespace {
constexpr const char* kLayoutFile = "account-new.ccbi";
constexpr const char* kClassName = "BattleOverLayer";
constexpr const char* kRowFile = "option-heroexp.ccbi";

class BattleOverLayerLoader : public engine::NodeLoaderFor<BattleOverLayer> {};

// Layout children are reached by position. A null node or an index past the end gives null, so
// lookups can be passed on to setText and showFrame, which ignore null.
engine::Node* childAtIndex(engine::Node* node, size_t index) {
    return node && index < node->childrenCount() ? node->childAt(index) : nullptr;
}

void setText(engine::Node* label, const std::string& text) {
    if (auto* l = dynamic_cast<engine::TextLabel*>(label)) l->setString(PlatformServices::localizedString(text));
}

std::string countText(int count) {
    char buf[24];
    std::snprintf(buf, sizeof buf, "x%d", count);
    return buf;
}

// Does nothing when the node is null or not a sprite of this kind, so callers need not check what
// the layout delivered.
void showFrame(engine::Node* sprite, const std::string& name, const std::string& sheet) {
    if (auto* s = dynamic_cast<SpriteFrameHelpers*>(sprite)) s->setDisplayFrame(name.c_str(), sheet.c_str(), false);
}

// An experience bar's scale: a next-level experience of 0 or less gives 0; full or more is drawn
// at 0.9, so that the bar never looks finished before the level changes.
float barRatio(int32_t exp, int32_t next) {
    // With 50 of 200 the bar is drawn at a quarter of its width; a negative experience gives 0.
    if (next <= 0) return 0.f;
    const float r = static_cast<float>(exp) / static_cast<float>(next);
    return r >= 1.f ? 0.9f : std::max(0.f, r);
}

void playSound(const std::string& name, bool asMusic) {
    engine::AudioPlayer* audio = engine::AudioPlayer::getInstance();
    // If the file lookup finds no path, the plain name is handed to the player instead.
    const std::string path = engine::FileUtils::getInstance()->fullPath(name);
    if (asMusic) audio->playBackgroundMusic(path.empty() ? name : path, false);
    else audio->playEffect(path.empty() ? name : path, false);
}

// A node's position is given in its parent's space, so the parent does the conversion. Without a
// parent the position is returned as it is, and a null node gives the default point.
engine::Point worldOf(engine::Node* node) {
    if (!node || !node->getParent()) return node ? node->getPosition() : engine::Point();
    return node->getParent()->convertToWorldSpace(node->getPosition());
}

// Keeps the picture index within 0 to 3 before it is used on kWinPictures and kLosePictures: -1
// becomes 0 and 9 becomes 3.
int gradeIndex(int32_t grade) { return std::clamp(grade, 0, 3); }
}  // namespace

BattleOverLayer* BattleOverLayer::create() { return engine::createAutoreleased<BattleOverLayer>(); }

BattleOverLayer* BattleOverLayer::layer() {
    engine::LoaderLibrary::shared()->registerLoader(kClassName, std::make_shared<BattleOverLayerLoader>());
    return dynamic_cast<BattleOverLayer*>(engine::LayoutReader::read(kLayoutFile));
}

engine::Scene* BattleOverLayer::scene() {
    BattleOverLayer* panel = layer();
    if (!panel) return nullptr;
    // Must follow layer(), because layoutDidLoad sets the flag to false. It tells playbackOf that
    // a scene lies between the panel and the playback.
    panel->m_sceneBuilt = true;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(panel);
    return scene;
}

BattleOverLayer::~BattleOverLayer() = default;

// Records level, experience and next-level experience of the player's warriors under their ids.
// The old snapshot is cleared first, so warriors the player no longer has do not linger in it.
void BattleOverLayer::getInfoHeros() {
    BattleLBInfo* info = BattleLBInfo::getInstance();
    info->heroSnapshot.clear();
    for (const auto& [id, warrior] : Player::getInstance()->getAllWarrior())
        if (warrior) info->heroSnapshot[id] = {warrior->data.level, warrior->data.exp, warrior->data.nextExp};
}

namespace {

const S_Member<BattleOverLayer> kMembers[] = {
    MEMBERS(BattleOverLayer, nodeVictory, nodeFailure, sprWinType, layerHero, sprFailure, ttfOwnStrength,
        ttfEnemyStrength, nodeFormation, nodeTrain, nodeResearch, nodeForge, nodeSkill)
    OPTIONAL_MEMBERS(BattleOverLayer, nodeProps, nodeAward01, nodeAward02, nodeAward03, btnFormation, btnTraining,
        btnResearch, btnForge, btnSkill)
};

}  // namespace

bool BattleOverLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler BattleOverLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(BattleOverLayer, onReplay, onReplay2, onClose, onClose2, onFormation,
        onTraining, onResearch, onForge, onSkill)});
}

void BattleOverLayer::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "BattleOverLayer");
    m_sceneBuilt = false;
    // The entries must be free before victoryView runs, since buildHeroRows and spoils enter rows
    // and slots that the animation callbacks later take out.
    m_pendingExp.fill(-1);
    m_pendingLevel.fill(-1);
    m_pendingPops.fill(-1);
    Battle* battle = Battle::getInstance();
    battle->resultInfoReceived = false;
    if (battle->isBattleWin()) {
        if (nodeVictory) nodeVictory->setVisible(true);
        if (nodeFailure) nodeFailure->setVisible(false);
        victoryView();
        Player::getInstance()->checkForTutorial(this, {4, 11, 14, 20, 26, 32, 37, -1});
        // A reward index of 0 is a valid one; only a negative index means there is no chest.
        if (BattleLBInfo::getInstance()->rewardIndex >= 0) showChest();
    } else {
        if (nodeVictory) nodeVictory->setVisible(false);
        if (nodeFailure) nodeFailure->setVisible(true);
        defeatView();
    }
    setTouchEnabled(true);
}

void BattleOverLayer::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

// A point on the top edge, a sixth of the way across: (160, 640) in a window of 960 by 640. The
// callers pass it to flyUIAnimation as the first position, with the place of the slot or row as
// the second.
engine::Point BattleOverLayer::flyTarget() const {
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    return engine::Point(win.width / 6.f, win.height);
}

// ---- victory

void BattleOverLayer::victoryView() {
    engine::AudioPlayer::getInstance()->stopBackgroundMusic();
    if (User::getInstance()->gameSet().musicOn) playSound("win.mp3", true);
    BattleLBInfo* info = BattleLBInfo::getInstance();
    showFrame(sprWinType, kWinPictures[gradeIndex(info->pictureIndex)], "account.plist");
    rewardItems();
    buildHeroRows();
    // Spoils use the same slots as the reward items and hide them all first, so this must come
    // after rewardItems.
    if (info->resultKind == 1 || info->resultKind == 4) spoils();
}

void BattleOverLayer::rewardItems() {
    BattleLBInfo* info = BattleLBInfo::getInstance();
    if (!nodeVictory) return;
    // A first guess from the number of items. Entries that turn out invalid use no slot, so the
    // end of the method hides those left over.
    const int shown = std::min<int>(static_cast<int>(info->items.size()), kSlots);
    for (int i = 0; i < kSlots; ++i)
        if (engine::Node* slot = nodeVictory->getChildByTag(kFirstSlot + i)) slot->setVisible(i < shown);
    const engine::Point from = flyTarget();
    int filled = 0;
    for (const auto& [id, count] : info->items) {
        if (filled >= kSlots) break;
        const S_ItemInfo item = ConfigAll::getItemInfo(id);
        // An unknown item is skipped without using up a slot, so the shown ones stay side by side.
        // With three items and the second unknown, slots 0 and 1 are filled and slot 2 is hidden
        // again.
        if (!item.valid) continue;
        engine::Node* slot = nodeVictory->getChildByTag(kFirstSlot + filled);
        if (!slot) continue;
        engine::Node* icon = childAtIndex(slot, 1);
        engine::Node* frame = childAtIndex(slot, 2);
        engine::Node* label = childAtIndex(slot, 3);
        engine::Node* kind = childAtIndex(slot, 4);
        if (frame) {
            frame->setVisible(item.color >= 2);
            // The frame is visible from colour 2 on, but its picture is changed only for colours
            // below kQualityCount, which keeps the index within kQualityFrames.
            if (item.color >= 2 && item.color < kQualityCount) showFrame(frame, kQualityFrames[item.color], "current02.plist");
        }
        if (kind) {
            kind->setVisible(item.type == 7 || item.type == 8);
            kind->setColor(qualityColor(item.quality));
        }
        showFrame(icon, item.icon, item.plist);
        if (label) {
            setText(label, countText(count));
            label->setVisible(count >= 1);
        }
        ConfigItem* items = ConfigItem::getInstance();
        const std::string action = items ? items->getActionName(id) : std::string();
        // The experience item gets its slot but no flight here; buildHeroRows sends it to the hero
        // rows instead.
        if (!action.empty() && id != kItemExp && icon)
            JActor::flyUIAnimation(this, action, from, worldOf(icon) + engine::Point(20, 20), 1.0f, 0.f, nullptr);
        ++filled;
    }
    if (filled < kSlots) {
        for (int i = filled; i < kSlots; ++i)
            if (engine::Node* slot = nodeVictory->getChildByTag(kFirstSlot + i)) slot->setVisible(false);
        // The notice about a full package appears only when a slot stayed empty. The flag is
        // cleared once shown, so it is not repeated.
        if (info->packageFull) {
            FloatingTip::flyTip(this, "背包空間不足，无法获取奖励", engine::Color3B{255, 0, 0}, 20.f);
            info->packageFull = false;
        }
    }
}

// Rows start with the values from before the battle; onExperience later moves them to the values
// after it. The row's tag is the hero id, which is how the later callbacks find the hero's result
// again.
void BattleOverLayer::buildHeroRows() {
    if (!layerHero) return;
    BattleLBInfo* info = BattleLBInfo::getInstance();
    const float w = PlatformServices::resourceRetina() ? 50.f : 100.f;
    const float width = layerHero->getContentSize().width;
    // The gap is worked out for kRows rows, however many there are. Fewer rows keep that spacing
    // and gather near the middle instead of spreading out.
    const float gap = (width - kRows * w) / (kRows - 1);
    ConfigHeros* heroes = ConfigHeros::getInstance();
    for (const auto& [id, result] : info->heroResults) {
        if (static_cast<int>(m_rows.size()) >= kRows) break;  // one row per fighter seat
        engine::Node* row = engine::LayoutReader::read(kRowFile);
        GAME_ASSERT(row);
        if (!row) continue;
        row->setTag(id);
        layerHero->addChild(row);
        m_rows.push_back(row);
        if (const HerosItem* hero = heroes ? heroes->getItem(id) : nullptr)
            showFrame(childAtIndex(row, 3), hero->head_small, hero->plist);
    }
    const float n = static_cast<float>(m_rows.size());
    for (size_t i = 0; i < m_rows.size(); ++i) {
        engine::Node* row = m_rows[i];
        // Neighbours are w + gap apart: with a width of 100 and a gap of 20, each row stands 120
        // to the right of the one before. The first term moves the whole group according to the
        // number of rows.
        row->setPosition((width - n * (w + gap)) / 2.f + gap + static_cast<float>(i) * (w + gap), 0.f);
        // Queues the row for onExperience; the entries hold the row numbers in order, 0, 1, 2 and
        // so on.
        m_pendingExp[i] = static_cast<int>(i);
        const S_BattleHeroInfo& result = info->heroResults[row->getTag()];
        if (engine::Node* bar = childAtIndex(row, 4)) bar->setScaleX(barRatio(result.expBefore, result.nextExpBefore));
        setText(childAtIndex(row, 6), std::to_string(result.levelBefore));
    }
    ConfigItem* items = ConfigItem::getInstance();
    // Without experience among the items, or without an action for it, no flight starts, and the
    // rows keep their level and bar from before the battle.
    if (!info->items.count(kItemExp) || !items || items->getActionName(kItemExp).empty()) return;
    // The callbacks may run after the panel has left its parent, so each one holds a reference
    // that keeps it alive until then.
    engine::Ref<BattleOverLayer> keep(this);
    for (size_t i = 0; i < m_rows.size(); ++i) {
        engine::Node* head = childAtIndex(m_rows[i], 3);
        // The last number before the callback grows by 0.3 a row: 0, 0.3, 0.6. The callback does
        // not say which row it belongs to, so onExperience counts on the rows coming in this
        // order.
        JActor::flyUIAnimation(this, kResourceKeys[4], flyTarget(), worldOf(head ? head : m_rows[i]), 1.2f,
                               0.3f * static_cast<float>(i), [keep] { keep->onExperience(); });
    }
}

// Handles one arriving experience icon: takes the first waiting row, clears its entry, pulses the
// head and runs the bar to its new value. Calls beyond the number of waiting rows do nothing.
void BattleOverLayer::onExperience() {
    auto pending = std::find_if(m_pendingExp.begin(), m_pendingExp.end(), [](int r) { return r >= 0; });
    if (pending == m_pendingExp.end()) return;
    const int r = *pending;
    *pending = -1;
    if (r >= static_cast<int>(m_rows.size())) return;
    auto freeLevel = std::find(m_pendingLevel.begin(), m_pendingLevel.end(), -1);
    // The row is entered as a possible level-up before that is decided; the branch for an
    // unchanged level takes it out again.
    if (freeLevel != m_pendingLevel.end()) *freeLevel = r;
    engine::Node* row = m_rows[static_cast<size_t>(r)];
    if (engine::Node* head = childAtIndex(row, 3))
        head->runAction(engine::Sequence::create({engine::ScaleTo::create(0.3f, 1.2f), engine::ScaleTo::create(0.3f, 1.0f)}));
    engine::Node* bar = childAtIndex(row, 4);
    if (!bar) return;
    const S_BattleHeroInfo& result = BattleLBInfo::getInstance()->heroResults[row->getTag()];
    const float target = barRatio(result.expAfter, result.nextExpAfter);
    // The bar has one target at a time, so an action still running on it is stopped before the new
    // one starts.
    bar->stopAllActions();
    if (result.levelBefore < result.levelAfter) {
        if (User::getInstance()->gameSet().effectOn) playSound("levelUp.mp3", false);
        engine::Ref<BattleOverLayer> keep(this);
        // A level gained shows as a bar that fills, drops to 0 at once, then grows to the new
        // share. The badge comes at the drop, when the level text changes too. The first fill
        // takes 0.8 seconds from a bar at 0.4 or less and 0.5 from a longer one. Going from level
        // 3 to 5 still gives one fill, with 5 as the text.
        bar->runAction(engine::Sequence::create(
            {engine::ScaleXTo::create(bar->getScaleX() <= 0.4f ? 0.8f : 0.5f, 1.0f), engine::ScaleXTo::create(0.f, 0.f),
             engine::CallFunc::create([keep](engine::Node*) { keep->levelUpBadge(); }),
             engine::ScaleXTo::create(1.0f, target)}));
    } else {
        auto mine = std::find(m_pendingLevel.begin(), m_pendingLevel.end(), r);
        if (mine != m_pendingLevel.end()) *mine = -1;
        bar->runAction(engine::ScaleXTo::create(0.5f, target));
    }
}

// Called from the bar's sequence without a row number, so it takes the first waiting entry of
// m_pendingLevel and clears it.
void BattleOverLayer::levelUpBadge() {
    auto pending = std::find_if(m_pendingLevel.begin(), m_pendingLevel.end(), [](int r) { return r >= 0; });
    if (pending == m_pendingLevel.end()) return;
    const int r = *pending;
    *pending = -1;
    if (r >= static_cast<int>(m_rows.size())) return;
    engine::Node* row = m_rows[static_cast<size_t>(r)];
    engine::Node* head = childAtIndex(row, 3);
    if (SpriteFrameHelpers* badge = SpriteFrameHelpers::createWithSpriteFrameName("font-lvup.png", "lvup.plist")) {
        badge->setLayoutName("font-lvup");
        badge->setPosition(head ? head->getPosition() : engine::Point());
        // The badge belongs to the row, lies above its other parts, and removes itself after
        // rising for 1.4 seconds.
        row->addChild(badge, 10);
        const float rise = PlatformServices::resourceRetina() ? 60.f : 120.f;
        badge->runAction(engine::Sequence::create(
            {engine::MoveBy::create(1.4f, engine::Point(0, rise)), engine::RemoveSelf::create(true)}));
    }
    setText(childAtIndex(row, 6), std::to_string(BattleLBInfo::getInstance()->heroResults[row->getTag()].levelAfter));
}

void BattleOverLayer::spoils() {
    if (!nodeVictory) return;
    const S_AgainstRes& res = BattleLBInfo::getInstance()->againstRes;
    // Everything is hidden first, and filled slots are shown only at the end, so a sequence that
    // breaks off halfway shows none of them.
    for (int i = 0; i < kSlots; ++i)
        if (engine::Node* slot = nodeVictory->getChildByTag(kFirstSlot + i)) slot->setVisible(false);
    m_pendingPops.fill(-1);
    std::vector<engine::Node*> filled;
    int tag = kFirstSlot;
    const engine::Point from = flyTarget();
    engine::Ref<BattleOverLayer> keep(this);
    // One flying spoil: its own slot shows the icon and count; the fly ends at the following slot.
    auto flying = [&](const std::string& icon, const std::string& sheet, int count, int pop, const char* fly) {
        engine::Node* slot = nodeVictory->getChildByTag(tag);
        engine::Node* next = nodeVictory->getChildByTag(tag + 1);
        // A flight needs a slot after its own to end at, so the last slot cannot hold a flying
        // spoil; false stops the rest.
        if (!slot || !next) return false;
        showFrame(childAtIndex(slot, 1), icon, sheet);
        if (engine::Node* label = childAtIndex(slot, 3)) {
            setText(label, countText(count));
            label->setVisible(true);
        }
        // Each kind has a fixed entry: 0 silver, 1 exploit, 2 item. The value is the tag of the
        // slot that spoilsPop will pulse.
        m_pendingPops[static_cast<size_t>(pop)] = tag;
        engine::Node* nextIcon = childAtIndex(next, 1);
        JActor::flyUIAnimation(this, fly, from, worldOf(nextIcon ? nextIcon : next) + engine::Point(-40, 40), 1.1f, 0.f,
                               [keep] { keep->spoilsPop(); });
        filled.push_back(slot);
        ++tag;
        return true;
    };
    bool complete = true;
    // The slots are used without gaps. With silver and an item but no exploit, silver takes
    // kFirstSlot and the item kFirstSlot + 1, while the pending entries used are 0 and 2.
    if (res.silver > 0) complete = flying("icon-silver.png", "current-icon.plist", res.silver, 0, kResourceKeys[0]);
    if (complete && res.exploit > 0)
        complete = flying("icon-exploit.png", "current-icon.plist", res.exploit, 1, kResourceKeys[1]);
    if (complete && res.pieceKind > 0) {
        ConfigSkillBooks* books = ConfigSkillBooks::getInstance();
        const BooksItem* book = books ? books->getItem(res.skillBookId) : nullptr;
        engine::Node* slot = nodeVictory->getChildByTag(tag);
        // Kinds 1 to 3 name the head, body and foot of a skill book. A higher kind, or a book the
        // table does not hold, ends the display.
        if (!book || !slot || res.pieceKind > 3) {
            complete = false;
        } else {
            const std::string& piece = res.pieceKind == 1 ? book->head : res.pieceKind == 2 ? book->body : book->foot;
            // The piece is drawn on the child at index 2, not on the icon at index 1, and does not
            // fly, so no pending entry is made for it.
            showFrame(childAtIndex(slot, 2), piece, book->plistPaper);
            if (engine::Node* label = childAtIndex(slot, 3)) {
                setText(label, countText(1));
                label->setVisible(true);
            }
            filled.push_back(slot);
            ++tag;
        }
    }
    if (complete && res.itemId > 0) {
        const S_ItemInfo item = ConfigAll::getItemInfo(res.itemId);
        // An item the tables do not know is left out without breaking off, so the earlier spoils
        // are still shown.
        if (item.valid) complete = flying(item.icon, item.plist, res.itemCount, 2, kResourceKeys[1]);
    }
    if (!complete) return;  // the slots stay hidden; nothing later is shown
    if (res.buildingId != 0) {
        ConfigArchitecture* arch = ConfigArchitecture::getInstance();
        const std::string name = arch ? arch->getName(res.buildingId) : std::string();
        char text[256];
        // The buffer limits the text; a long building name is cut off instead of running past the
        // end.
        std::snprintf(text, sizeof text, "您成功占领了该玩家的 %s", name.c_str());
        engine::Scene* running = engine::Director::getInstance()->getRunningScene();
        // The tip hangs on the running scene's first child, and on this panel only when there is
        // no such child.
        engine::Node* host = running && running->childrenCount() > 0 ? running->childAt(0) : this;
        FloatingTip::flyTip(host, text, engine::Color3B{0, 255, 0}, 18.f);
    }
    for (engine::Node* slot : filled) slot->setVisible(true);
}

// Called once for each flight that ends; takes the first waiting slot tag and pulses that slot's
// icon.
void BattleOverLayer::spoilsPop() {
    auto pending = std::find_if(m_pendingPops.begin(), m_pendingPops.end(), [](int t) { return t >= 0; });
    if (pending == m_pendingPops.end() || !nodeVictory) return;
    const int tag = *pending;
    *pending = -1;
    engine::Node* slot = nodeVictory->getChildByTag(tag);
    // The second factor is the inverse of the first, so the icon returns to the scale it had,
    // whatever that was.
    if (engine::Node* icon = childAtIndex(slot, 1))
        icon->runAction(engine::Sequence::create({engine::ScaleBy::create(0.3f, 1.2f), engine::ScaleBy::create(0.3f, 1.f / 1.2f)}));
}

void BattleOverLayer::showChest() {
    const engine::Size size = getContentSize();
    engine::ColorLayer* dim = engine::ColorLayer::create(engine::Color4B{0, 0, 0, 150}, size.width, size.height);
    // The dimming lies at depth 2, the glows and the gift at 3 and the chest at 4, so the chest is
    // drawn on top. The tags let onTouchEnded remove these nodes again; the gift is reached
    // through m_gift.
    addChild(dim, 2, kTagDim);
    AnimatePacker* packer = AnimatePacker::getInstance();
    packer->loadAnimations("libao.xml", PlatformServices::memoryLevel() > 1);
    engine::FiniteTimeAction* sequence = packer->getSequence("libao");
    if (!sequence) return;  // without the chest only the dimming shows
    const engine::Point centre = NodeHelpers::getCenter(this);
    engine::Sprite* chest = engine::Sprite::create();
    chest->setPosition(centre);
    chest->setScale(0.f);
    chest->runAction(engine::RepeatForever::create(sequence));
    chest->runAction(engine::ScaleTo::create(1.0f, 1.0f));
    addChild(chest, 4, kTagChest);
    struct Glow {
        const char* picture;
        int tag;
        float turn;
    };
    // The two glows turn against each other, a quarter turn in half a second, which makes a full
    // turn in 2 seconds. If a picture cannot be loaded, an empty sprite takes its place.
    for (const Glow& g : {Glow{"faguang-di.png", kTagGlowLow, 90.f}, Glow{"faguangdishang.png", kTagGlowHigh, -90.f}}) {
        engine::Sprite* glow = engine::Sprite::createWithFile(g.picture);
        if (!glow) glow = engine::Sprite::create();
        glow->setPosition(centre);
        glow->runAction(engine::RepeatForever::create(engine::RotateBy::create(0.5f, g.turn)));
        addChild(glow, 3, g.tag);
    }
    engine::Sprite* gift = engine::Sprite::createWithFile("pic-shadow.png");
    if (!gift) gift = engine::Sprite::create();
    gift->setPosition(centre);
    addChild(gift, 3);
    // The gift is the area that answers a tap; while m_gift is null, onTouchEnded does nothing.
    m_gift = gift;
}

bool BattleOverLayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

void BattleOverLayer::onTouchEnded(engine::Touch* touch) {
    // Only a tap that ends on the gift opens the chest; other touches leave it standing.
    if (!m_gift || !TapRule::isTouchUpEnable(touch) || !NodeHelpers::isTouchInside(m_gift.get(), touch, false)) return;
    if (AppConnect::hasServer()) CampaignRequests::get()->sendLevelClear(BattleLBInfo::getInstance()->rewardIndex);
    m_gift->removeFromParent();
    // With m_gift cleared, a second tap stops at the first check, so the level clear is sent once
    // for this chest.
    m_gift = nullptr;
    for (int tag : {kTagChest, kTagDim, kTagGlowLow, kTagGlowHigh}) removeChildByTag(tag);
}

// ---- defeat

std::vector<engine::Node*> BattleOverLayer::offered(engine::Node* formation, bool withFormation, engine::Node* skill,
                                                    engine::Node* forge, engine::Node* train, engine::Node* research) {
    std::vector<engine::Node*> list;
    for (engine::Node* n : {formation, skill, forge, train, research})
        if (n) n->setVisible(false);
    if (withFormation && formation) list.push_back(formation);
    for (const S_BuildingInfo& b : BuildingListInfo::getInstance()->buildings) {
        engine::Node* n = b.buildId == 19 ? skill : b.buildId == 18 ? forge : b.buildId == 17 ? train
                        : b.buildId == 20 ? research : nullptr;
        // Two buildings with the same id would enter one button twice and leave a hole in the row,
        // so repeats are dropped, as are buttons the layout does not have.
        if (n && std::find(list.begin(), list.end(), n) == list.end()) list.push_back(n);
    }
    return list;
}

void BattleOverLayer::layOut(const std::vector<engine::Node*>& list, float step) {
    const float centre = engine::Director::getInstance()->getWinSize().width / 2.f;
    // Half the distance from first to last, counted in steps. Three buttons with step 150 around
    // 480 stand at 330, 480 and 630; two stand at 405 and 555. An empty list places nothing.
    const float middle = (static_cast<float>(list.size()) - 1.f) / 2.f;
    for (size_t i = 0; i < list.size(); ++i) {
        list[i]->setPositionX(centre + (static_cast<float>(i) - middle) * step);
        list[i]->setVisible(true);
    }
}

void BattleOverLayer::defeatView() {
    engine::AudioPlayer::getInstance()->stopBackgroundMusic();
    if (User::getInstance()->gameSet().musicOn) playSound("lose.mp3", true);
    layOut(offered(nodeFormation, Player::getInstance()->isFuncOpened(10), nodeSkill, nodeForge, nodeTrain, nodeResearch),
           PlatformServices::resourceRetina() ? 75.f : 150.f);
    Battle* battle = Battle::getInstance();
    BattleLBInfo* info = BattleLBInfo::getInstance();
    const int32_t me = Player::getInstance()->playerId;
    // The player counts as the second side only when secondId matches and firstId does not. With
    // ids 7 and 9 and player 9, the second strength is the own one; if neither id matches, the
    // first is taken as own.
    const bool ownFirst = !(battle->secondId == me && battle->firstId != me);
    info->ownStrength = ownFirst ? info->firstStrength : info->secondStrength;
    info->enemyStrength = ownFirst ? info->secondStrength : info->firstStrength;
    setText(ttfOwnStrength, std::to_string(info->ownStrength));
    setText(ttfEnemyStrength, std::to_string(info->enemyStrength));
    for (engine::Node* n : {ttfOwnStrength, ttfEnemyStrength})
        if (auto* label = dynamic_cast<LabelEffects*>(n)) label->setBorder(true);
    showFrame(sprFailure, kLosePictures[gradeIndex(info->pictureIndex)], "account.plist");
}

// ---- buttons

BattleScene* BattleOverLayer::playbackOf(engine::Node* panel, bool sceneBuilt) {
    engine::Node* parent = panel ? panel->getParent() : nullptr;
    if (sceneBuilt && parent) parent = parent->getParent();
    return dynamic_cast<BattleScene*>(parent);
}

void BattleOverLayer::replay(engine::Node* panel, bool sceneBuilt) {
    // Holds the panel until the end, because removeFromParent could otherwise release it while its
    // own button handler is still running.
    engine::Ref<engine::Node> keep(panel);
    BattleScene* playback = playbackOf(panel, sceneBuilt);
    if (playback) {
        // Clears the nodes with tags 20 to 28 and 50 to 58, nine in each range, and sets the
        // seats' tags to -1 before the fight starts over on the same playback.
        for (int tag = 20; tag <= 28; ++tag) playback->removeChildByTag(tag);
        for (int tag = 50; tag <= 58; ++tag) playback->removeChildByTag(tag);
        for (engine::Node* side : {playback->nodeHero, playback->nodeEnemy})
            if (side)
                for (engine::Node* seat : side->getChildren()) seat->setTag(-1);
    }
    Battle* battle = Battle::getInstance();
    battle->replay = true;
    // A negative start index means no chain, so the replay runs without the lines after the
    // battle.
    battle->storyAfter = -1;
    // The playback may be null here; the state change is asked for all the same, before the panel
    // is taken away.
    battle->changeState(kBattleStateFight, playback);
    panel->removeFromParent();
}

// Stores the destination in the player before the leave state is entered, so it is already there
// when that state begins. jumpFlag is only ever set here, not cleared, so a call without workTab
// keeps its former value.
void BattleOverLayer::leaveTo(int jumpCode, bool workTab, bool resetInfo) {
    if (resetInfo) BattleLBInfo::getInstance()->reset();
    Player* player = Player::getInstance();
    player->jumpTarget = jumpCode;
    if (workTab) player->jumpFlag = 1;
    Battle::getInstance()->changeState(kBattleStateLeave, nullptr);
}

void BattleOverLayer::onReplay(engine::Object*, unsigned) { replay(this, m_sceneBuilt); }
void BattleOverLayer::onReplay2(engine::Object*, unsigned) { replay(this, m_sceneBuilt); }

void BattleOverLayer::onClose(engine::Object*, unsigned) {
    BattleLBInfo::getInstance()->reset();
    // Looked up while the panel is still attached, since the way to the playback leads through its
    // parents; it is cleaned up before the close state takes over.
    if (BattleScene* playback = playbackOf(this, m_sceneBuilt)) playback->cleanup();
    Battle::getInstance()->changeState(kBattleStateClose, nullptr);
}

void BattleOverLayer::onClose2(engine::Object* sender, unsigned event) {
    Battle* battle = Battle::getInstance();
    // Changed before onClose, so that the close state already sees the battle as a replay. Other
    // battle types pass through unchanged.
    if (battle->battleType == kBattleTypeUgCity) battle->battleType = kBattleTypeReplay;
    onClose(sender, event);
}

// The formation button is the one that leaves jumpFlag alone; the four below also set it to 1. All
// five clear the result info.
void BattleOverLayer::onFormation(engine::Object*, unsigned) { leaveTo(77777, false, true); }
void BattleOverLayer::onTraining(engine::Object*, unsigned) { leaveTo(119, true, true); }
void BattleOverLayer::onResearch(engine::Object*, unsigned) { leaveTo(120, true, true); }
void BattleOverLayer::onForge(engine::Object*, unsigned) { leaveTo(117, true, true); }
void BattleOverLayer::onSkill(engine::Object*, unsigned) { leaveTo(109, true, true); }
