/*
 * Plays a stage's story as a chain of lines over the battle. onEnter picks the first id from the
 * battle's fire index; updateStory then loops, handing each line to playLine, which answers true
 * to go on at once and false to wait. A touch, the timer or the movie's end comes back into
 * updateStory, which continues from m_currentId. m_lastStyle remembers the line before, so that
 * the dialogue is shown or hidden only when a talk begins or ends. A chain without a next line
 * runs endStory, which takes the layer away before the battle changes state.
 */
#include "System/Battle/BattleStory.h"

#include <cmath>

#include "Config/CampaignTables.h"
#include "Config/ConfigTable.h"
#include "Config/HeroTables.h"
#include "Platform/LabelEffects.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TouchSwitch.h"
#include "System/Battle/Battle.h"
#include "System/Battle/BattleScene.h"
#include "System/Battle/JActor.h"
#include "System/Player/Player.h"
#include "System/Player/User.h"
#include "engine/AudioPlayer.h"
#include "engine/Director.h"
#include "engine/GeometryText.h"
#include "engine/Log.h"
#include "engine/TextLabel.h"

namespace {
constexpr const char* kLayoutFile = "battle-story.ccbi";
constexpr const char* kLoaderName = "BattleStory";

// An id of 0 stands for the player's head hero, and 10002 is used when that is 0 as well. Negative
// ids pass through unchanged; the talk case handles them before it asks here.
int storyHero(int warriorId) {
    if (warriorId != 0) return warriorId;
    const int head = Player::getInstance()->headHeroId;
    return head != 0 ? head : 10002;
}

void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// Only a LabelEffects label with a real style is animated. In the other cases a TextLabel gets its
// text at once, and a null or other node is left alone.
void setLabel(engine::Node* label, const std::string& text, int style, float duration) {
    auto* effects = dynamic_cast<LabelEffects*>(label);
    if (effects && style != kLabelStyleNone) effects->setString(text, style, duration);
    else if (auto* plain = dynamic_cast<engine::TextLabel*>(label)) plain->setString(text);
}

// A tag of -1 means that the line names no actor, so no lookup is made.
engine::Node* actorWithTag(engine::Node* parent, int tag) {
    if (!parent || tag == -1) return nullptr;
    return parent->getChildByTag(tag);
}
}  // namespace

BattleStory* BattleStory::create() { return engine::createAutoreleased<BattleStory>(); }

BattleStory* BattleStory::layer() {
    engine::LoaderLibrary::shared()->registerLoader<BattleStory>(kLoaderName);
    return dynamic_cast<BattleStory*>(engine::LayoutReader::read(kLayoutFile));
}

// The pause comes before the layer is built, so it takes in only actions that are already running.
engine::Scene* BattleStory::scene() {
    engine::Director::getInstance()->getActionManager()->pauseAllRunningActions();
    BattleStory* content = layer();
    if (!content) return nullptr;
    content->setKeypadEnabled(true);
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(content);
    return scene;
}

BattleStory::~BattleStory() {
    // A movie still playing must not report to a layer that is gone.
    VideoPlayer* player = VideoPlayer::sharedInstance();
    // Only this layer's own registration is dropped; a delegate that someone else has set since
    // stays in place.
    if (player->delegate() == this) player->setDelegate(nullptr);
}

// m_currentId starts at -1, which updateStory reads as no line and answers by ending the story.
bool BattleStory::init() {
    if (!PlatformLayer::init()) return false;
    nodeWarrior = dialogBg = ttfName = ttfStory = sprHeadL = sprHeadR = layerSceneStory = ttfSceneStory = nullptr;
    m_lastStyle = 0;
    m_currentId = -1;
    setTouchEnabled(true);
    return true;
}

// Also called by moviePlaybackFinished, to put back the handler that movieStartsPlaying took away.
void BattleStory::registerWithTouchDispatcher() {
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, true);
}

namespace {

// One table serves both the binding and the check for missing members, so a new node member has to
// be added here to take part in either.
const S_Member<BattleStory> kMembers[] = {
    MEMBERS(BattleStory, nodeWarrior, dialogBg, ttfName, ttfStory, sprHeadL, sprHeadR, layerSceneStory, ttfSceneStory)
};

}  // namespace

bool BattleStory::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

void BattleStory::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "BattleStory");
    if (auto* name = dynamic_cast<LabelEffects*>(ttfName)) name->setBorder(true);
}

void BattleStory::onEnter() {
    PlatformLayer::onEnter();
    // The story starts once the layer is in the playback scene, so that a story that ends at once
    // can leave it.
    if (m_started) return;
    // Set before the first line runs, so that entering a scene again does not start the story
    // over.
    m_started = true;
    Battle* battle = Battle::getInstance();
    if (ConfigBStory* story = ConfigBStory::getInstance()) story->loadStory(battle->storyFile);
    // With a fireCount of 3, index 0 plays storyBefore, 1 and 2 play storyDuring, and 3 plays
    // storyAfter. Index 0 is tested first, so it wins even when fireCount is 0.
    if (battle->fireIndex == 0) m_currentId = battle->storyBefore;
    else if (battle->fireIndex == battle->fireCount) m_currentId = battle->storyAfter;
    else m_currentId = battle->storyDuring;
    // This call can already run endStory and take the layer off its parent, so the music below
    // works from the battle and the singletons, not from the layer's fields.
    updateStory(0);

    engine::AudioPlayer* audio = engine::AudioPlayer::getInstance();
    if (User::getInstance()->gameSet().musicOn && !audio->isBackgroundMusicPlaying()) {
        const std::string& music = battle->background.empty() ? battle->battleMusic : battle->storyMusic;
        if (!music.empty() && isPlainFileName(music))
            audio->playBackgroundMusic(PlatformServices::appResourcePath(music), false);
    }
}

// The texts are emptied as well as hidden, so that the next talk does not open with the old words.
void BattleStory::hideDialog() {
    show(dialogBg, false);
    show(ttfName, false);
    show(ttfStory, false);
    show(sprHeadL, false);
    show(sprHeadR, false);
    setLabel(ttfName, "", kLabelStyleNone, 0);
    setLabel(ttfStory, "", kLabelStyleNone, 0);
    show(layerSceneStory, false);
}

// The text holds percentages of the layer's size: x 50 and y 20 on a layer of 960 by 640 give the
// point 480, 128.
engine::Point BattleStory::contentPoint(const std::string& text) {
    engine::Point p = engine::pointFromString(text);
    const engine::Size size = getContentSize();
    return engine::Point(p.x * size.width / 100.f, p.y * size.height / 100.f);
}

void BattleStory::updateStory(float) {
    if (m_ended) return;
    ConfigBStory* story = ConfigBStory::getInstance();
    // The delay-0 lines of one call each play once: a chain that comes back to a line it has
    // played in this run ends there, as one that names no line does.
    std::set<int> played;
    while (true) {
        // A negative id, an absent table and an id already played in this run all count as no
        // line. With delay 0, the chain 5, 6, 5 plays 5 and 6 and then ends. The set is local, so
        // a chain may return to a line after a wait.
        const BStoryItem* line =
            (m_currentId >= 0 && story && !played.count(m_currentId)) ? story->getDialogAtIndex(m_currentId) : nullptr;
        if (!line) {
            endStory();
            return;
        }
        played.insert(m_currentId);
        // Drops a timer that is still pending, so that one wait cannot advance the chain twice.
        unschedule(&BattleStory::updateStory);
        const BStoryItem copy = *line;
        if (!playLine(copy)) return;
    }
}

// Unless it is a movie, a line leaves m_lastStyle and m_currentId to the code after the switch, so
// a break for a missing actor or hero still moves the chain on.
bool BattleStory::playLine(const BStoryItem& line) {
    if (m_lastStyle == kStoryStyleTalk && line.style != kStoryStyleTalk) hideDialog();
    Battle* battle = Battle::getInstance();
    switch (line.style) {
        case kStoryStyleSpawn: {
            const engine::Point point = contentPoint(line.content);
            ConfigHeros* heroes = ConfigHeros::getInstance();
            const std::string resource = heroes ? heroes->getResource(storyHero(line.warriorId)) : std::string();
            JActor* actor = resource.empty()
                                ? nullptr
                                : JActor::create(nullptr, resource, false, false, false, &battle->loadedDescriptions);
            if (actor && nodeWarrior) {
                // The flip is set before the animation starts, because startPlaying takes the
                // mirroring from it. With no combat given, this actor reports nothing to one.
                actor->setNeedFlipX(line.flip != 0);
                actor->setPosition(point);
                nodeWarrior->addChild(actor, 0, line.actorTag);
                actor->runAnimation("stand");
            }
            break;
        }
        case kStoryStyleMove: {
            const engine::Point point = contentPoint(line.content);
            auto* actor = dynamic_cast<JActor*>(actorWithTag(nodeWarrior, line.actorTag));
            if (!actor) break;
            // When the actor's own facing differs from the line's flip, it walks as if going back,
            // and startPlaying then mirrors it just when the line's flip is set.
            const bool back = actor->getNeedFlipX() != (line.flip != 0);
            actor->setMoveBack(back);
            if (line.duration == 0) {
                actor->setPosition(point);
            } else {
                // A walk back goes to the start position and a walk forward to the stop position,
                // so the target is put into the one that will be used. Both get the current place
                // first, because startPlaying treats a stop of 0, 0 as not set.
                actor->setStartPos(actor->getPosition());
                actor->setStopPos(actor->getPosition());
                if (back) actor->setStartPos(point);
                else actor->setStopPos(point);
                actor->setWalkDuration(line.duration);
                actor->runAnimation("move");
            }
            break;
        }
        case kStoryStyleTalk: {
            if (m_lastStyle != kStoryStyleTalk) {
                show(dialogBg, true);
                show(ttfName, true);
                show(ttfStory, true);
            }
            // A negative id marks a narration: the text cross-fades in the scene label, and no
            // hero or portrait is looked up.
            if (line.warriorId < 0) {
                show(layerSceneStory, true);
                setLabel(ttfSceneStory, line.content, kLabelStyleCrossFade, line.duration);
                break;
            }
            show(layerSceneStory, false);
            ConfigHeros* heroes = ConfigHeros::getInstance();
            const HerosItem* row = heroes ? heroes->getItem(storyHero(line.warriorId)) : nullptr;
            if (!row) break;
            // The name "hero" is a placeholder for the name in the hero's row; other names are
            // shown as written.
            setLabel(ttfName, line.name == "hero" ? row->name : line.name, kLabelStyleNone, 0);
            setLabel(ttfStory, line.content, kLabelStyleTypewriter, line.duration);
            engine::Node* shown = line.flip != 0 ? sprHeadR : sprHeadL;
            show(line.flip != 0 ? sprHeadL : sprHeadR, false);
            if (auto* portrait = dynamic_cast<SpriteFrameHelpers*>(shown))
                portrait->setDisplayFrame(row->head_big.c_str(), row->plist.c_str(), false);
            show(shown, true);
            if (engine::Node* actor = actorWithTag(nodeWarrior, line.actorTag)) {
                // The absolute value keeps the actor's size and lets only the sign follow the
                // flip: a scale of -0.8 becomes 0.8 when the flip is 0.
                const float sx = std::fabs(actor->getScaleX());
                actor->setScaleX(line.flip != 0 ? -sx : sx);
            }
            break;
        }
        case kStoryStyleMovie:
            // Both fields are set before the movie starts, because moviePlaybackFinished goes on
            // from m_currentId and would otherwise play this line again.
            m_lastStyle = kStoryStyleMovie;
            m_currentId = line.nextId;
            // The movie's name becomes a file of the writable directory: only a plain name plays.
            if (isPlainFileName(line.content)) {
                VideoPlayer::sharedInstance()->playMovieWithFile(line.content, this);
                return false;
            }
            engine::log("battle story: refused the movie %s", line.content.c_str());
            return true;
        default: break;
    }
    m_lastStyle = line.style;
    m_currentId = line.nextId;
    if (line.delay >= 0) {
        // While the timer or the next line decides, touches are turned off, so that a tap cannot
        // cut the delay short.
        TouchSwitch::setAcceptTouch(this, false, false);
        if (line.delay == 0) return true;
        scheduleOnce(&BattleStory::updateStory, line.delay);
        return false;
    }
    TouchSwitch::setAcceptTouch(this, true, false);
    return false;
}

// m_ended is set first, so that a late callback does nothing. The reference keeps the layer alive
// after its parent lets go of it, and the state change comes last, when the layer is already out
// of the scene.
void BattleStory::endStory() {
    m_ended = true;
    engine::Ref<BattleStory> keep(this);
    unscheduleAllSelectors();
    engine::Director* director = engine::Director::getInstance();
    director->getTouchDispatcher()->removeHandler(this);
    removeFromParentAndCleanup(true);
    engine::Scene* running = director->getRunningScene();
    auto* playback = running && running->childrenCount() > 0 ? dynamic_cast<BattleScene*>(running->childAt(0)) : nullptr;
    Battle* battle = Battle::getInstance();
    if (battle->fireIndex == 0) {
        battle->changeState(kBattleStateFight, playback);
    } else {
        if (playback) playback->setWarriorVisible(true);
        battle->changeState(kBattleStateResult, playback);
    }
}

bool BattleStory::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

// While the typewriter is still writing, a touch only stops it, and the next touch advances the
// chain. A negative position counts as not writing.
void BattleStory::onTouchEnded(engine::Touch*) {
    auto* text = dynamic_cast<LabelEffects*>(ttfStory);
    if (!text || text->typewriterPosition() < 0) updateStory(0);
    else text->stopDisplay(0);
}

void BattleStory::movieStartsPlaying() { engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this); }

void BattleStory::moviePlaybackFinished() {
    // Without this check, a movie that ends after the story would register the removed layer for
    // touches again.
    if (m_ended) return;
    registerWithTouchDispatcher();
    updateStory(0);
}
