/*
 * Lets the player choose a profession and sends the id of its default hero to the server. Loading
 * the layout gives each profession's node a name and a figure, then selects the first one. A touch
 * on another node goes through setCurrProf, which moves the highlight, refills the attribute panel
 * and stores the hero id that the enter button later sends. The memory level decides between still
 * pictures and animated figures, and layoutDidLoad and setCurrProf must draw that line at the same
 * place.
 */
#include "Process/NewWarrior.h"

#include <cstdio>

#include "Common/CommonDefine.h"
#include "Config/HeroTables.h"
#include "Network/AppServerLogin.h"
#include "Platform/BIZInterface.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "System/Battle/BattleTables.h"
#include "System/Battle/JActor.h"
#include "System/Player/Player.h"
#include "System/Player/User.h"
#include "engine/AudioPlayer.h"
#include "engine/BitmapLabel.h"
#include "engine/Director.h"
#include "engine/GeometryText.h"
#include "engine/Log.h"
#include "engine/TextLabel.h"

namespace {
constexpr const char* kLayoutFile = "HeroChange.ccbi";
constexpr const char* kLoaderName = "NewWarrior";
constexpr int kTouchPriority = 2;
constexpr float kIndicatorTime = 10.f;
// Within a profession's node, tag 0 is the highlight and tag 1 the mark for the figure's place, so
// the figure needs a tag of its own.
constexpr int kFigureTag = 2;

// Handles both label classes; null or any other node is left alone.
void setText(engine::Node* node, const std::string& text) {
    if (auto* l = dynamic_cast<engine::TextLabel*>(node))
        l->setString(text);
    else if (auto* b = dynamic_cast<engine::BitmapLabel*>(node))
        b->setString(text);
}

// The default-hero row's attributes in the panel's order.
std::array<const std::string*, NewWarrior::kAttributeCount> attributesOf(const HeroDItem& row) {
    // The position in this list is the tag of the bar in the panel, so a changed order would put
    // values on the wrong bars. The pointers lead into the row and are valid only as long as it
    // is.
    return {&row.health, &row.attack, &row.defense, &row.magic, &row.ductility, &row.hit, &row.dodge, &row.critical};
}
}  // namespace

engine::Scene* NewWarrior::scene() {
    engine::Director::getInstance()->getActionManager()->pauseAllRunningActions();
    engine::Scene* scene = engine::Scene::create();
    if (NewWarrior* content = layer()) {
        content->setKeypadEnabled(true);
        scene->addChild(content);
    }
    return scene;
}

NewWarrior* NewWarrior::layer() {
    engine::LoaderLibrary::shared()->registerLoader<NewWarrior>(kLoaderName);
    if (auto* read = dynamic_cast<NewWarrior*>(engine::LayoutReader::read(kLayoutFile))) return read;
    // Without its layout the scene still lets the choice be confirmed.
    engine::log("NewWarrior: %s unreadable", kLayoutFile);
    return engine::createAutoreleased<NewWarrior>();
}

bool NewWarrior::init() {
    if (!PlatformLayer::init()) return false;
    nodeProp = ttfProf = ttfDesc = nullptr;
    // Must differ from the warrior, or the first setCurrProf call would take the warrior as
    // already chosen and return without filling the panel.
    m_profession = kProfessionalNone;
    m_heroId = 0;
    setTouchEnabled(true);
    Player::getInstance()->setGameState(kGameStateNewWarrior);
    return true;
}

namespace {

const S_Member<NewWarrior> kMembers[] = {
    MEMBERS(NewWarrior, nodeProp, ttfProf, ttfDesc)
};

}  // namespace

bool NewWarrior::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler NewWarrior::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(NewWarrior, onEnterGame)});
}

void NewWarrior::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    // A second pass would add another figure to each node.
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "NewWarrior");
    const bool stillPictures = PlatformServices::memoryLevel() >= 2;
    // The profession numbers double as the tags of the nodes in the layout.
    for (int p = kProfessionalWarrior; p <= kProfessionalMage; ++p) {
        engine::Node* node = getChildByTag(p);
        HeroDItem* row = battletables::heroDefault(p);
        if (!node || !row) {
            engine::log("NewWarrior: profession %d has no node or row", p);
            // Ends the whole loop, so the professions after the incomplete one get no figure
            // either.
            break;
        }
        engine::Node* highlight = node->getChildByTag(0);
        if (highlight) setText(highlight->getChildByTag(1), row->name);
        engine::Node* mark = node->getChildByTag(1);
        const engine::Point place = mark ? mark->getPosition() : engine::Point();
        engine::Sprite* figure = nullptr;
        if (stillPictures) {
            // The node and the tag are passed along, so the still picture is not added here,
            // unlike the actor in the other branch.
            figure = JActor::addHeroStand(node, nullptr, row->id, 0, kFigureTag);
        } else if (JActor* actor = JActor::create(nullptr, row->resource)) {
            actor->runAnimation("stand");
            node->addChild(actor, 0, kFigureTag);
            figure = actor;
        }
        if (figure) figure->setPosition(place);
        // Every highlight reached is hidden first; the setCurrProf call after the loop then shows
        // just the chosen one.
        if (highlight) highlight->setVisible(false);
    }
    setCurrProf(kProfessionalWarrior);
    BIZInterface::getInstance()->registBIZPlatform();
}

void NewWarrior::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, false);
}

// A disabled or hidden layer declines the touch, so it cannot change the choice.
bool NewWarrior::onTouchBegan(engine::Touch*) { return isTouchEnabled() && NodeHelpers::isVisible(this, true); }

void NewWarrior::onTouchEnded(engine::Touch* touch) {
    for (int p = kProfessionalWarrior; p <= kProfessionalMage; ++p) {
        // The current profession is skipped, and the first other node under the touch wins; a
        // touch elsewhere changes nothing.
        if (p == m_profession) continue;
        engine::Node* node = getChildByTag(p);
        if (node && NodeHelpers::isTouchInside(node, touch, true)) {
            setCurrProf(p);
            return;
        }
    }
}

void NewWarrior::setCurrProf(int p) {
    // Numbers outside the warrior-to-mage range and a repeat of the current choice are ignored, so
    // the animation and the sound do not start again.
    if (p < kProfessionalWarrior || p > kProfessionalMage || p == m_profession) return;
    HeroDItem* row = battletables::heroDefault(p);
    if (engine::Node* previous = getChildByTag(m_profession))
        if (engine::Node* h = previous->getChildByTag(0)) h->setVisible(false);
    m_profession = p;
    engine::Node* node = getChildByTag(p);
    if (node) {
        if (engine::Node* h = node->getChildByTag(0)) h->setVisible(true);
        // The counterpart of the still-picture limit of 2 in layoutDidLoad: only at levels up to 1
        // is the figure an actor that can play an animation.
        if (PlatformServices::memoryLevel() <= 1)
            if (auto* figure = dynamic_cast<JActor*>(node->getChildByTag(kFigureTag))) figure->changeToAnimation("skill_normal");
    }
    if (!row) {
        engine::log("NewWarrior: no default hero for profession %d", p);
        return;
    }
    const auto attributes = attributesOf(*row);
    for (int i = 0; i < kAttributeCount; ++i) {
        engine::Point value;
        // Each attribute is text holding a point: x is the value and y its full scale. Text that
        // cannot be parsed counts as (0, 0), which gives an empty bar and the number 0.
        if (!engine::parsePoint(*attributes[static_cast<size_t>(i)], value)) {
            engine::log("NewWarrior: attribute %d of profession %d is not a point", i, p);
            value = engine::Point();
        }
        // A point of (30, 120) scales the bar to 0.25 and prints 30. A scale of 0 or less gives 0,
        // which avoids the division.
        const float ratio = value.y > 0.f ? value.x / value.y : 0.f;
        if (nodeProp) {
            if (engine::Node* bar = nodeProp->getChildByTag(i)) bar->setScaleX(ratio);
            char text[32];
            std::snprintf(text, sizeof text, "%d", static_cast<int>(value.x));
            setText(nodeProp->getChildByTag(kLabelTagBase + i), text);
        }
    }
    setText(ttfDesc, row->des);
    setText(ttfProf, kProfessionNames[p]);
    // Kept for onEnterGame, which sends this id and does not look up the row again.
    m_heroId = row->id;
    // The warrior has a sound of its own; the other professions share the second one.
    if (User::getInstance()->gameSet().effectOn)
        engine::AudioPlayer::getInstance()->playEffect(
            PlatformServices::appResourcePath(p == kProfessionalWarrior ? "sound_h_10001.wav" : "sound_s_10011.wav"));
}

void NewWarrior::onEnterGame(engine::Object*, unsigned) {
    engine::AudioPlayer::getInstance()->stopBackgroundMusic();
    // The indicator goes up before the request is sent, so it already covers the wait for the
    // answer.
    displayLoading(kIndicatorTime, true, engine::Point());
    confirm(m_heroId);
}

void NewWarrior::confirm(int heroId) {
    Player* player = Player::getInstance();
    // The hero is stored on the player at once, without waiting for the server's answer. The
    // request names the role by playerId, which must be set by then.
    player->headHeroId = heroId;
    LoginRequests::get()->sendNewPWarrior(player->playerId, heroId);
}
