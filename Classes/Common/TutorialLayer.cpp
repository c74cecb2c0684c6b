/*
 * Shows one tutorial step at a time over its host and turns the player's taps into the step's
 * event. setTutorialId clears the previous step, looks up the new row, shows it according to its
 * type and then records it with the player and by request. A tap is offered first to the text,
 * then to the skip button, then to the step's rectangle, which runs the event and advances to
 * nextId. The touch target and the finger wait until the text has been typed out. Closing can drop
 * the last reference to the overlay, so the tap path works from a copy of the row and holds a
 * reference to itself.
 */
#include "Common/TutorialLayer.h"

#include <cmath>

#include "Common/MainUINewLayer.h"
#include "Common/TutorialEvents.h"
#include "Config/ConfigTable.h"
#include "Extension/AnimatePacker/AnimatePacker.h"
#include "Network/AppServerEmbattle.h"
#include "Network/AppServerPlayer.h"
#include "Platform/LabelEffects.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/TapRule.h"
#include "Platform/TextView.h"
#include "Platform/TouchSwitch.h"
#include "System/Battle/JActor.h"
#include "System/Embattle/EmbattleLayer.h"
#include "System/Player/Player.h"
#include "System/Player/User.h"
#include "engine/Action.h"
#include "engine/AudioPlayer.h"
#include "engine/Director.h"
#include "engine/DrawRecorder.h"
#include "engine/FileUtils.h"
#include "engine/GeometryText.h"
#include "engine/Jni.h"
#include "engine/Log.h"
#include "engine/Sprite.h"
#include "engine/SpriteFrame.h"
#include "engine/TextLabel.h"

namespace {

constexpr float kLoadingSeconds = 10.f;
// The default speech bubble, and the margin between a bubble and its text.
constexpr float kBubbleWidth = 200.f;
constexpr float kBubbleHeight = 75.f;
constexpr float kBubbleMargin = 10.f;
// How far a bubble stands off the point it shows.
constexpr float kBubbleGap = 20.f;
const engine::Color4F kMaskColor{0.f, 0.f, 0.f, 0.5f};

// The named sequence of a description file, once; null when the file or the sequence is missing
// (a missing file would load the packer's default description instead).
engine::FiniteTimeAction* sequenceOf(const std::string& file, const std::string& name) {
    // File names can come from a table row, so anything but a plain name is refused; callers treat
    // the null like a missing animation.
    if (!isPlainFileName(file)) return nullptr;
    AnimatePacker* packer = AnimatePacker::getInstance();
    packer->loadAnimations(file.c_str());
    // getAnimate is given only the sequence name, so this test makes sure that the name belongs to
    // the file asked for.
    if (!packer->animationsOf(file).count(name)) return nullptr;
    return packer->getAnimate(name.c_str());
}

// Accepts null, so members the layout did not bind can be passed straight in.
void show(engine::Node* node, bool visible) {
    if (node) node->setVisible(visible);
}

// Mirrored means a negative x scale of the same size.
void mirror(engine::Node* node, bool mirrored) {
    if (!node) return;
    // Taking the absolute value first gives the same result however often this is called: a node
    // at -0.8 stays at -0.8 when mirrored again and returns to 0.8 when not.
    const float sx = std::fabs(node->getScaleX());
    node->setScaleX(mirrored ? -sx : sx);
}

// Anchoring at the lower left corner lets the rectangle's origin serve as the position; with a
// centred anchor the box would be off by half its size.
void placeBox(engine::Node* node, const engine::Rect& rect) {
    if (!node) return;
    node->setAnchorPoint(engine::Point(0, 0));
    node->setPosition(rect.origin);
    node->setContentSize(rect.size);
}

bool isEmbattle(engine::Node* node) { return dynamic_cast<EmbattleLayer*>(node) != nullptr; }

}  // namespace

TutorialLayer* TutorialLayer::create() { return engine::createAutoreleased<TutorialLayer>(); }

// The loader is registered before the read so that the layout can build its root as this class.
// Null when the read fails or the root is of another type.
TutorialLayer* TutorialLayer::layer() {
    engine::LoaderLibrary::shared()->registerLoader<TutorialLayer>(kLoaderName);
    return dynamic_cast<TutorialLayer*>(engine::LayoutReader::read(kLayoutFile));
}

// Setting ownScene makes host() look one level further up. When the layout cannot be read, the
// caller still gets a scene, an empty one.
engine::Scene* TutorialLayer::scene() {
    engine::Scene* scene = engine::Scene::create();
    if (TutorialLayer* overlay = layer()) {
        overlay->ownScene = true;
        scene->addChild(overlay);
    }
    return scene;
}

void TutorialLayer::debugTutorial() {}

bool TutorialLayer::init() {
    if (!PlatformLayer::init()) return false;
    setTouchEnabled(true);
    return true;
}

TutorialLayer::~TutorialLayer() {
    // A movie still playing must not report to an overlay that is gone.
    VideoPlayer* player = VideoPlayer::sharedInstance();
    if (player->delegate() == this) player->setDelegate(nullptr);
}

namespace {

// Serves both the binding and the report of missing members, so a new layout node has to be listed
// here to be filled in.
const S_Member<TutorialLayer> kMembers[] = {
    MEMBERS(TutorialLayer, nodeTip, sprContentBg, sprPointT, sprPointB, ttfContent, ttfAny, sprTouchRect, sprAnim,
        sprFinger, sprSkip, sprTrainer)
};

}  // namespace

bool TutorialLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

// The layout's controls get no handlers from here; taps, those on the skip sprite included, are
// sorted out in onTouchEnded.
engine::ControlHandler TutorialLayer::resolveSelector(const std::string&) { return {}; }

void TutorialLayer::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    // The setup runs once, and onEnter reads the same flag to tell whether the overlay has been
    // loaded.
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "TutorialLayer");
    if (auto* text = dynamic_cast<engine::TextLabel*>(ttfContent)) text->setString("");
    if (auto* hint = dynamic_cast<engine::TextLabel*>(ttfAny)) hint->setString("");
    show(sprSkip, false);
    Player::getInstance()->tutorialOverlayShown = 1;
}

void TutorialLayer::onEnter() {
    PlatformLayer::onEnter();
    // onExit clears the flag, so an overlay added again after being removed has to raise it here.
    if (m_didLoad) Player::getInstance()->tutorialOverlayShown = 1;
}

void TutorialLayer::onExit() {
    Player::getInstance()->tutorialOverlayShown = 0;
    PlatformLayer::onExit();
}

void TutorialLayer::registerWithTouchDispatcher() {
    // The last argument makes this handler swallow the touches it claims, which is why the events
    // press the controls below on the player's behalf.
    engine::Director::getInstance()->getTouchDispatcher()->addTargetedHandler(this, kTouchPriority, true);
}

// Claims every touch, not just those inside the step's rectangle, so what lies below stays blocked
// while a step shows. With its own touches switched off the overlay lets them through, and
// startWalk therefore switches off the formation panel too.
bool TutorialLayer::onTouchBegan(engine::Touch*) { return NodeHelpers::isVisible(this, true) && isAcceptTouch(); }

engine::Node* TutorialLayer::host() const {
    engine::Node* parent = getParent();
    // In a scene of its own the direct parent is only that scene, so the parent's parent is
    // returned. The tutorial events cast this result to find their panel.
    return ownScene && parent ? parent->getParent() : parent;
}

const ItemTutorial* TutorialLayer::row() const {
    ConfigTutorial* table = ConfigTutorial::getInstance();
    // Null both without a table and without a row for tutorialId; callers treat the two alike.
    return table ? table->getItem(tutorialId) : nullptr;
}

bool TutorialLayer::textComplete() const {
    auto* text = dynamic_cast<LabelEffects*>(ttfContent);
    // A label that is not a LabelEffects has no typing to wait for and counts as complete, so the
    // touch target is offered at once.
    return !text || text->displayFinish();
}

void TutorialLayer::draw(engine::DrawRecorder& recorder) {
    // Equal corners mean no mask: clearStep and onClose set both to the zero point. Otherwise the
    // rectangle between them is what stays undimmed.
    if (maskOrigin != maskCorner) drawHollowRect(recorder, maskOrigin, maskCorner, kMaskColor);
}

// ---------------------------------------------------------------- showing a step

void TutorialLayer::clearStep() {
    show(nodeTip, false);
    if (auto* text = dynamic_cast<LabelEffects*>(ttfContent)) text->setString("", kLabelStyleNone, 0);
    else if (auto* plain = dynamic_cast<engine::TextLabel*>(ttfContent)) plain->setString("");
    show(sprPointT, false);
    show(sprPointB, false);
    show(sprTouchRect, false);
    show(ttfAny, false);
    if (sprAnim) {
        // Hiding is not enough here or for the finger and trainer below: a repeating action would
        // keep running, and the next step would add another to the same sprite.
        sprAnim->stopAllActions();
        sprAnim->setVisible(false);
    }
    if (sprFinger) {
        sprFinger->stopAllActions();
        sprFinger->setVisible(false);
    }
    if (sprTrainer) {
        sprTrainer->stopAllActions();
        sprTrainer->setVisible(false);
    }
    // The next step may not be a bubble, and one that is schedules its own check again.
    unschedule(&TutorialLayer::bubbleCheck);
    maskOrigin = maskCorner = engine::Point();
}

void TutorialLayer::setTutorialId(short id) {
    // Choosing the step already shown does nothing, so it is neither restarted nor recorded twice.
    if (id == tutorialId) return;
    clearStep();
    // Has to be stored before the lookup, because row() searches by tutorialId.
    tutorialId = id;
    const ItemTutorial* found = row();
    if (!found) {
        onClose();
        return;
    }
    // The row stays in the table, but a copy keeps the step independent of later table reloads.
    const ItemTutorial r = *found;
    // These three steps need the menu bar, either as the overlay's parent or somewhere below that
    // parent. Without it the overlay closes before the step is shown or recorded.
    if (id == 221 || id == 241 || id == 462) {
        engine::Node* parent = getParent();
        const bool onBar = dynamic_cast<MainUINewLayer*>(parent) != nullptr;
        if (!onBar && !(parent && NodeHelpers::getChildByTag(parent, kTagMainUINewLayer, true))) {
            onClose();
            return;
        }
    }
    switch (r.type) {
        case 0: showDialog(r); break;
        case 88: showBubble(r); break;
        case 1: showAnimation(r); break;
        case 4: showPicture(r); break;
        case 3: startWalk(r); break;
        // A touch target without text. The hint goes 10 left of and 10 above the board's lower
        // right corner: a board at (100, 50) that is 300 wide puts it at (390, 60).
        case 5: setUpTouchTarget(r, engine::Point(r.boardRect.getMaxX() - 10, r.boardRect.getMinY() + 10)); break;
        case 6: playVideo(r); break;
        default: break;
    }
    // Comes after the switch because showFinger asks whether the text is complete, and that
    // depends on the text set just before.
    showFinger(r.fingerPos, r.fingerType);
    show(sprSkip, r.skipEnable);
    // A step counts as soon as it is shown, not when its tap arrives. The early returns above keep
    // steps that were never shown out of both records.
    Player::getInstance()->appendTutorial(id);
    PlayerRequests::get()->sendTutorial(id);
}

void TutorialLayer::showTrainer(const ItemTutorial& r, bool animate) {
    if (!sprTrainer) return;
    // Stays true when no animation is wanted, so the sprite is shown still. With one wanted, a
    // missing sequence hides the trainer. Type 0 means no trainer and type 2 a mirrored one.
    bool standing = true;
    if (animate && r.trainerType != 0) {
        engine::FiniteTimeAction* stand = sequenceOf(kTrainerFile, kTrainerAnimation);
        if (stand) sprTrainer->runAction(engine::RepeatForever::create(stand));
        standing = stand != nullptr;
    }
    mirror(sprTrainer, r.trainerType == 2);
    sprTrainer->setPosition(r.trainerPos);
    sprTrainer->setVisible(r.trainerType != 0 && standing);
}

void TutorialLayer::showDialog(const ItemTutorial& r) {
    if (nodeTip) {
        // The dialog's parts are placed in the overlay's own space.
        nodeTip->setAnchorPoint(engine::Point(0, 0));
        nodeTip->setPosition(engine::Point(0, 0));
        nodeTip->setContentSize(getContentSize());
    }
    if (auto* text = dynamic_cast<LabelEffects*>(ttfContent)) {
        text->setDimensions(r.contentSize);
        text->setPosition(r.pointTo);
        text->setString(r.content, kLabelStyleTypewriter, kTypewriterStep);
    }
    placeBox(sprContentBg, r.boardRect);
    // Text that is still typing gets no target yet; dialogFinished sets it up on the tap that
    // completes the text.
    if (textComplete()) setUpTouchTarget(r, engine::Point(r.boardRect.getMaxX() - 10, r.boardRect.getMinY() + 10));
    showTrainer(r, true);
    show(nodeTip, true);
}

void TutorialLayer::showBubble(const ItemTutorial& r) {
    // A content size of zero by zero selects the default bubble of 200 by 75. Otherwise the margin
    // is added here and taken off again for the text, so content of 180 by 60 gives a bubble of
    // 190 by 70 and a text area of 180 by 60.
    const bool zero = r.contentSize.width == 0 && r.contentSize.height == 0;
    const float w = zero ? kBubbleWidth : r.contentSize.width + kBubbleMargin;
    const float h = zero ? kBubbleHeight : r.contentSize.height + kBubbleMargin;
    const engine::Size overlay = getContentSize();
    const float W = overlay.width, H = overlay.height;
    const engine::Point P = r.pointTo;
    // The centre of a bubble lying left or right of the point, held inside the overlay. With W 480
    // and w 200, a point at x 150 would start the left one at -50, so its centre becomes 100; a
    // point at x 400 would end the right one at 600, so its centre becomes 380.
    const float leftX = P.x - w < 0 ? w / 2 : P.x - w / 2;
    const float rightX = P.x + w > W ? W - w / 2 : P.x + w / 2;
    // The same for below and above, with the gap included. With h 75, a point at y 200 puts the
    // lower centre at 200 - 20 - 37.5 = 142.5, while y 60 would reach -35 and is held at 37.5.
    const float belowY = P.y - kBubbleGap - h < 0 ? h / 2 : P.y - kBubbleGap - h / 2;
    const float aboveY = P.y + kBubbleGap + h > H ? H - h / 2 : P.y + kBubbleGap + h / 2;
    engine::Point centre(W / 2, H / 2);
    engine::Node* arrow = nullptr;
    engine::Point arrowAt;
    bool arrowMirrored = false;
    // 1 is below left, 2 below right, 3 above right and 4 above left. 0 puts the bubble's lower
    // left corner on the point, with no clamping and no arrow. Other values leave it centred in
    // the overlay.
    switch (r.tipDirection) {
        case 0: centre = engine::Point(P.x + w / 2, P.y + h / 2); break;
        case 1:
            centre = engine::Point(leftX, belowY);
            // Arrow positions count from the bubble's lower left corner: for a bubble of 200 by 75
            // this is (180, 77), near the right end and just over the top edge.
            arrow = sprPointT, arrowAt = engine::Point(w - 20, h + 2);
            break;
        case 2:
            centre = engine::Point(rightX, belowY);
            arrow = sprPointT, arrowAt = engine::Point(20, h + 2), arrowMirrored = true;
            break;
        case 3:
            centre = engine::Point(rightX, aboveY);
            arrow = sprPointB, arrowAt = engine::Point(20, -1);
            break;
        case 4:
            centre = engine::Point(leftX, aboveY);
            arrow = sprPointB, arrowAt = engine::Point(w - 20, -1), arrowMirrored = true;
            break;
        default: break;
    }
    if (nodeTip) {
        nodeTip->setContentSize(engine::Size(w, h));
        nodeTip->setAnchorPoint(engine::Point(0.5f, 0.5f));
        nodeTip->setPosition(centre);
    }
    if (sprContentBg) {
        sprContentBg->setAnchorPoint(engine::Point(0.5f, 0.5f));
        sprContentBg->setContentSize(engine::Size(w, h));
        sprContentBg->setPosition(engine::Point(w / 2, h / 2));
    }
    if (auto* text = dynamic_cast<LabelEffects*>(ttfContent)) {
        text->setDimensions(engine::Size(w - kBubbleMargin, h - kBubbleMargin));
        text->setAnchorPoint(engine::Point(0.5f, 0.5f));
        text->setPosition(engine::Point(w / 2, h / 2));
        text->setString(r.content, kLabelStyleTypewriter, kTypewriterStep);
    }
    if (arrow) {
        arrow->setPosition(arrowAt);
        mirror(arrow, arrowMirrored);
        arrow->setVisible(true);
    }
    // A dialog waits for a tap to offer its target, but a bubble also polls, so its target appears
    // by itself once the typing ends.
    if (textComplete()) setUpTouchTarget(r, bubbleHint());
    else schedule(&TutorialLayer::bubbleCheck, kBubbleCheck);
    showTrainer(r, false);
    show(nodeTip, true);
}

// Relies on nodeTip being anchored at its centre, as showBubble leaves it, so half the size is
// taken off to reach the lower left corner. A centre of (200, 100) and a size of 200 by 75 give
// (270, 72.5).
engine::Point TutorialLayer::bubbleHint() const {
    if (!nodeTip) return engine::Point();
    const engine::Size size = nodeTip->getContentSize();
    const engine::Point centre = nodeTip->getPosition();
    return engine::Point(centre.x - size.width / 2 + size.width - 30, centre.y - size.height / 2 + 10);
}

void TutorialLayer::bubbleCheck(float) {
    // The bubble stays until a tap: once its text has run out, its touch target is offered.
    const ItemTutorial* r = row();
    // The step may have changed, or its row may have gone, since the check was scheduled.
    if (!r || r->type != 88) {
        unschedule(&TutorialLayer::bubbleCheck);
        return;
    }
    if (!textComplete()) return;
    unschedule(&TutorialLayer::bubbleCheck);
    const ItemTutorial copy = *r;
    setUpTouchTarget(copy, bubbleHint());
    // Called a second time because the first call, made while the text was typing, left the finger
    // hidden.
    showFinger(copy.fingerPos, copy.fingerType);
}

void TutorialLayer::showAnimation(const ItemTutorial& r) {
    if (!sprAnim) return;
    // The content names the description file and param3 the sequence in it. When either is missing
    // the sprite stays hidden, as clearStep left it, and the step can still be tapped.
    engine::FiniteTimeAction* once = sequenceOf(r.content, r.param3);
    if (!once) return;
    sprAnim->setPosition(r.pointTo);
    sprAnim->setVisible(true);
    sprAnim->runAction(once);
}

void TutorialLayer::showPicture(const ItemTutorial& r) {
    // Uses the same node as the animation, which must be a Sprite to take a frame. The row's two
    // strings are passed in the opposite order to showAnimation.
    auto* sprite = dynamic_cast<engine::Sprite*>(sprAnim);
    if (!sprite) return;
    engine::SpriteFrame* frame = SpriteFrameHelpers::spriteFrameByName(r.param3, r.content);
    if (!frame) return;
    sprite->setDisplayFrame(frame);
    sprite->setPosition(r.pointTo);
    sprite->setVisible(true);
}

void TutorialLayer::startWalk(const ItemTutorial& r) {
    // The content is a point used as a pair: x is the hero id and y the walking time, so (12, 1.5)
    // walks hero 12 for 1.5 seconds. A negative time counts as zero.
    const engine::Point hero = engine::pointFromString(r.content);
    const int heroId = static_cast<int>(hero.x);
    const float seconds = hero.y > 0 ? hero.y : 0.f;
    engine::Point target = engine::pointFromString(r.param3);
    // Only the target is halved, (400, 300) becoming (200, 150); the start point is used as the
    // row gives it.
    if (PlatformServices::resourceRetina()) target = engine::Point(target.x / 2, target.y / 2);
    // clearStep leaves the figure alone, so it stays in place through the following steps until
    // another walk begins.
    removeChildByTag(kTagWalker, true);
    TouchSwitch::setAcceptTouch(this, false, false);
    if (isEmbattle(host())) TouchSwitch::setAcceptTouch(host(), false, true);
    if (heroId > 0) {
        if (engine::Sprite* figure = JActor::addHeroStand(this, nullptr, heroId, 1, kTagWalker)) {
            figure->setPosition(r.pointTo);
            figure->runAction(engine::MoveTo::create(seconds, target));
        }
    }
    // A walk without duration finishes within this call. A pending finish is dropped by onClose,
    // which unschedules everything.
    if (seconds > 0) scheduleOnce(&TutorialLayer::updateTutorial, seconds);
    else updateTutorial(0);
}

void TutorialLayer::updateTutorial(float) {
    const ItemTutorial* found = row();
    engine::Node* h = host();
    auto* formation = dynamic_cast<EmbattleLayer*>(h);
    // In these four steps the walk ends in a formation request sent for the player. The return
    // leaves out the switching on of touches below.
    if (found && (tutorialId == 261 || tutorialId == 264 || tutorialId == 271 || tutorialId == 268)) {
        const ItemTutorial r = *found;
        const int heroId = static_cast<int>(engine::pointFromString(r.content).x);
        if (formation) formation->displayLoading(kLoadingSeconds, true, engine::Point());
        // Step 268 sends param2 whole. The others split it into two digits, so 23 is sent as 2 and
        // 3.
        if (tutorialId == 268) EmbattleRequests::get()->sendEmbattleIn(r.param1, r.param2, heroId);
        else EmbattleRequests::get()->sendEmbattleMove(r.param1, heroId, r.param2 / 10, r.param2 % 10);
        return;
    }
    if (formation) TouchSwitch::setAcceptTouch(formation, true, true);
    else TouchSwitch::setAcceptTouch(this, true, false);
}

void TutorialLayer::playVideo(const ItemTutorial& r) {
    // Without the Java side there is no player: the step stays, with its taps.
    if (!engine::jni::javaVM()) {
        engine::log("tutorial: no video player for step %d", static_cast<int>(tutorialId));
        return;
    }
    // The file name comes from the table; a refused one leaves the step on screen with its taps,
    // as a missing player does.
    if (!isPlainFileName(r.content)) {
        engine::log("tutorial: refused the video of step %d", static_cast<int>(tutorialId));
        return;
    }
    VideoPlayer* player = VideoPlayer::sharedInstance();
    player->setNoSkip(!r.skipEnable);
    player->playMovieWithFile(r.content, this);
    movieStartsPlaying();
}

void TutorialLayer::movieStartsPlaying() {
    engine::AudioPlayer* audio = engine::AudioPlayer::getInstance();
    // Remembers whether the music was playing, so that moviePlaybackFinished does not start music
    // that was silent before the movie.
    musicPaused = audio->isBackgroundMusicPlaying();
    if (musicPaused) audio->pauseBackgroundMusic();
    TouchSwitch::setAcceptTouch(this, false, false);
}

void TutorialLayer::moviePlaybackFinished() {
    if (musicPaused) engine::AudioPlayer::getInstance()->resumeBackgroundMusic();
    musicPaused = false;
    TouchSwitch::setAcceptTouch(this, true, false);
    // A video step ends without a tap: the next step is chosen directly and the row's event is not
    // run.
    const ItemTutorial* r = row();
    if (r) setTutorialId(static_cast<short>(r->nextId));
}

void TutorialLayer::setUpTouchTarget(const ItemTutorial& r, const engine::Point& hint) {
    const engine::Size size = getContentSize();
    // A rectangle as large as the overlay means a tap anywhere will do, so only the hint is shown,
    // with neither box nor mask.
    if (r.touchRect == engine::Rect(0, 0, size.width, size.height)) {
        if (ttfAny) {
            ttfAny->setPosition(hint);
            ttfAny->setVisible(true);
        }
        return;
    }
    placeBox(sprTouchRect, r.touchRect);
    show(sprTouchRect, r.rectVisible);
    // A bubble keeps its touch rectangle clear, while other types bring a mask rectangle of their
    // own. One without size gives equal corners, and draw then leaves the mask out.
    const engine::Rect& undimmed = r.type == 88 ? r.touchRect : r.maskRect;
    maskOrigin = undimmed.origin;
    maskCorner = engine::Point(undimmed.getMaxX(), undimmed.getMaxY());
}

void TutorialLayer::showFinger(const engine::Point& point, int type) {
    if (type <= 0 || !sprFinger) return;
    // A bubble comes through here twice, from setTutorialId and from bubbleCheck; without the stop
    // two loops would run on one sprite.
    sprFinger->stopAllActions();
    engine::FiniteTimeAction* loop = sequenceOf(kFingerFile, kFingerAnimation);
    if (!loop) {
        sprFinger->setVisible(false);
        return;
    }
    sprFinger->runAction(engine::RepeatForever::create(loop));
    sprFinger->setPosition(point);
    mirror(sprFinger, type == 2);
    // The loop runs even while the finger is hidden, and dialogFinished takes a running action as
    // the sign that there is a finger to show.
    sprFinger->setVisible(textComplete());
}

// ---------------------------------------------------------------- taps

bool TutorialLayer::dialogFinished(float t) {
    // True means the tap is used up here; false lets onTouchEnded carry on with the same tap.
    // While the text is typing, a t other than about zero changes nothing; onTouchEnded passes 0.
    auto* text = dynamic_cast<LabelEffects*>(ttfContent);
    const bool typing = text && !text->displayFinish();
    if (typing && std::fabs(t) > 0.001f) return true;
    const ItemTutorial* found = row();
    // A speech bubble ends as a dialog does: without that, its swallowed taps could never reach
    // the step's event or the skip button.
    if (!found || (found->type != 0 && found->type != 88)) return true;
    const ItemTutorial r = *found;
    // The text is complete, so this tap puts it away. With a finger to follow, the tap ends here
    // and the player taps again where it points; without one, the same tap goes on to the skip
    // button and the step's rectangle.
    if (!typing) {
        show(nodeTip, false);
        if (text) text->setString("", kLabelStyleNone, 0);
        if (sprTrainer) {
            sprTrainer->stopAllActions();
            sprTrainer->setVisible(false);
        }
        if (r.fingerType > 0) {
            // A finger whose animation is missing stays hidden.
            if (sprFinger && sprFinger->numberOfRunningActions() > 0) sprFinger->setVisible(true);
            return true;
        }
        return false;
    }
    // A tap during typing only completes the text and offers the target. nodeTip stays visible, so
    // the next tap takes the branch above.
    text->stopDisplay(0);
    // The tap has done what the poll was waiting for; left scheduled, it would set up the target a
    // second time.
    unschedule(&TutorialLayer::bubbleCheck);
    const engine::Point hint = r.type == 88 ? bubbleHint()
                                            : engine::Point(r.boardRect.getMaxX() - 10, r.boardRect.getMinY() + 10);
    setUpTouchTarget(r, hint);
    return true;
}

void TutorialLayer::onTouchEnded(engine::Touch* touch) {
    if (!TapRule::isTouchUpEnable(touch)) return;
    // Skipping or running the event can detach the overlay. This reference keeps it alive until
    // the method returns, so runEvent can still ask for its parent.
    engine::Ref<TutorialLayer> keep(this);
    if (nodeTip && nodeTip->isVisible() && dialogFinished(0)) return;
    // Tested before the step's rectangle, which may cover the whole overlay and would then take
    // the tap meant for the button.
    if (sprSkip && NodeHelpers::isVisible(sprSkip, true) && NodeHelpers::isTouchInside(sprSkip, touch, true)) {
        skip();
        return;
    }
    const ItemTutorial* found = row();
    if (!found) return;
    const ItemTutorial r = *found;
    // Tests the row's rectangle rather than the sprTouchRect node, so it works as well when that
    // box is hidden or was not bound.
    if (!r.touchRect.containsPoint(convertTouchToNodeSpace(touch))) return;
    if (User::getInstance()->gameSet().effectOn)
        engine::AudioPlayer::getInstance()->playEffect(engine::FileUtils::getInstance()->getWritablePath() +
                                                       "btn_click.mp3");
    runEvent(r);
}

void TutorialLayer::skip() {
    // Clears the player's tutorialsOn before closing, and sends kSkipStep in place of a step id.
    Player::getInstance()->tutorialsOn = 0;
    PlayerRequests::get()->sendTutorial(kSkipStep);
    onClose();
}

void TutorialLayer::runEvent(const ItemTutorial& r) {
    // The event may close the overlay; it works from the copy and says whether the tap is over.
    if (tutorialevents::run(this, r)) return;
    // An event that closed the panel the overlay sits on took the overlay with it: the screen's
    // own check shows what is due next, and no step is recorded that was never shown.
    if (!getParent()) return;
    advance(r.nextId);
}

void TutorialLayer::advance(int nextId) {
    // Zero or less ends the chain without a table lookup; a positive id that has no row ends it
    // too, inside setTutorialId.
    if (nextId > 0) setTutorialId(static_cast<short>(nextId));
    else onClose();
}

void TutorialLayer::onClose() {
    // Removing the overlay from its parent may drop the last reference, and callers other than
    // onTouchEnded may hold none.
    engine::Ref<TutorialLayer> keep(this);
    Player::getInstance()->tutorialOverlayShown = 0;
    show(nodeTip, false);
    show(sprTouchRect, false);
    maskOrigin = maskCorner = engine::Point();
    // Cancels a walk's pending finish and the bubble poll, which would otherwise act for a step
    // that has been closed.
    unscheduleAllSelectors();
    engine::Director::getInstance()->getTouchDispatcher()->removeHandler(this);
    VideoPlayer* player = VideoPlayer::sharedInstance();
    // A movie that ends after this point would call moviePlaybackFinished and choose a next step
    // on an overlay that is no longer shown.
    if (player->delegate() == this) player->setDelegate(nullptr);
    // Comes last: from here getParent() is null, which is how runEvent notices that no next step
    // should be shown.
    removeFromParentAndCleanup(true);
}
