/*
 * Builds the campaign screen from its layout, seats the map in the scroll view, centres it and
 * then reopens the selection the model holds. Once loaded, the scene's touch stays off until a
 * one-shot timer has run the tutorial check and decided what to open; that timer turns it on again
 * only when there is nothing to open. A repeating timer keeps the chat ticker current. Leaving the
 * screen stops message dispatch around the scene change and resumes it afterwards.
 */
#include "System/Campaign/CampaignScene.h"

#include <algorithm>

#include "Common/MainUINewLayer.h"
#include "Network/AppClient.h"
#include "Network/AppConnect.h"
#include "Platform/MemberTable.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/TouchSwitch.h"
#include "Protocol/Campaign/CampaignMessages.h"
#include "System/Campaign/Campaign.h"
#include "System/Campaign/CampaignMap.h"
#include "System/Campaign/LevelChoose.h"
#include "System/Campaign/LevelDetailNew.h"
#include "System/Chat/Chat.h"
#include "System/Chat/ChatLayer.h"
#include "System/Hometown/HometownScene.h"
#include "System/Player/Player.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/ScrollView.h"
#include "engine/TextLabel.h"

namespace {

constexpr const char* kLoaderName = "CampaignScene";
constexpr int kZChat = 12;
constexpr int kChannelPrivate = 4;

// The menu bar is built by its own factory.
class MenuBarLoader : public engine::NodeLoader {
public:
    engine::Node* createNode() override { return MainUINewLayer::layer(); }
};

// Has to run before a layout is read, because the reader creates nodes by these names. layer()
// therefore calls it ahead of the read, and init() covers a scene made through create().
void registerLoaders() {
    engine::LoaderLibrary* library = engine::LoaderLibrary::shared();
    library->registerLoader<CampaignScene>(kLoaderName);
    library->registerLoader("MainUINewLayer", std::make_shared<MenuBarLoader>());
    library->registerLoader<CampaignMap>("CampaignMap");
    library->registerLoader<LevelChoose>("LevelChoose");
    // The stage list's layout holds the stage detail: known before the whole file is checked.
    library->registerLoader<LevelDetailNew>("LevelDetailNew");
}

// The done campaign tutorial step that decides which step shows next, in the order examined.
constexpr int kTutorialChain[][2] = {{40, 41}, {281, 34}, {33, 281}, {28, 29}, {27, 28},
                                     {22, 23}, {16, 17}, {15, 16}, {6, 7},   {5, 6}};
constexpr int kEndOfSteps = -1;

}  // namespace

// Returns null when the layout can't be read or its root is not a CampaignScene.
CampaignScene* CampaignScene::layer() {
    registerLoaders();
    auto* layer = dynamic_cast<CampaignScene*>(engine::LayoutReader::read(kLayoutFile));
    if (layer) layer->sceneRoot = false;
    return layer;
}

// The pause comes before layer(), so it is aimed at what was already running and not at the
// motions the map starts while it loads. If the layout fails, the result is an empty scene and not
// null.
engine::Scene* CampaignScene::scene() {
    engine::Director::getInstance()->getActionManager()->pauseAllRunningActions();
    engine::Scene* scene = engine::Scene::create();
    if (CampaignScene* content = layer()) {
        content->sceneRoot = true;
        content->setKeypadEnabled(true);
        scene->addChild(content);
    }
    return scene;
}

bool CampaignScene::init() {
    if (!PlatformLayer::init()) return false;
    registerLoaders();
    Player::getInstance()->setGameState(kGameStateCampaign);
    return true;
}

// A named struct can be the friend that reaches the private m_svMap, which the layout calls svMap;
// a table in the unnamed namespace could not.
struct CampaignSceneLayout {
    static constexpr S_Member<CampaignScene> kMembers[] = {
        MEMBERS(CampaignScene, nodeChat, ttfChatName, ttfChatContent)
        member<&CampaignScene::m_svMap>("svMap"),
    };
};

namespace {

constexpr const auto& kMembers = CampaignSceneLayout::kMembers;

}  // namespace

bool CampaignScene::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler CampaignScene::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(CampaignScene, onClose, onChat)});
}

// Null while the scroll view is unbound or its container is some other node, as it may be until
// layoutDidLoad has swapped it, so callers test the result.
CampaignMap* CampaignScene::getMap() const {
    return m_svMap ? dynamic_cast<CampaignMap*>(m_svMap->getContainer()) : nullptr;
}

LevelChoose* CampaignScene::getLevelChoose() const {
    return dynamic_cast<LevelChoose*>(NodeHelpers::getChildByTag(const_cast<CampaignScene*>(this), kTagLevelChoose, true));
}

void CampaignScene::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    // A second load notice must not move the map again or start the timers twice.
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "CampaignScene");

    // The map file lies inside the scroll view's container: the map becomes the container itself.
    if (m_svMap && !getMap()) {
        engine::Node* holder = m_svMap->getContainer();
        CampaignMap* map = nullptr;
        if (holder)
            for (engine::Node* n : holder->getChildren())
                if ((map = dynamic_cast<CampaignMap*>(n))) break;
        if (map) {
            // Taking the map out of its holder drops the holder's reference, so this one keeps it
            // alive until the scroll view owns it. Passing false for the cleanup preserves the
            // pulse and shake actions the map has already started.
            engine::Ref<CampaignMap> keep(map);
            map->removeFromParentAndCleanup(false);
            map->setPosition(0, 0);
            m_svMap->setContainer(map);
            m_svMap->updateInset();
        }
    }
    // Centre the map on the newest campaign, kept inside the screen.
    if (CampaignMap* map = getMap()) {
        const int highest = Campaign::getInstance()->highestCampaignId;
        // With no campaign yet the highest id is 0 and the map keeps its position.
        if (engine::Node* newest = highest > 0 ? map->getChildByTag(highest) : nullptr) {
            const engine::Size layerSize = getContentSize();
            const engine::Size mapSize = map->getContentSize();
            const engine::Point at = newest->getPosition();
            // Example for a layer 480 wide and a map 1000 wide, so low = -520: a button at x 700
            // gives 240 - 700 = -460 and is centred, one at 900 gives -660 and stops at -520, one
            // at 100 gives 140 and stops at 0. For a map smaller than the layer, min makes low 0,
            // which keeps the range valid for clamp.
            auto clampAxis = [](float offset, float layerLength, float mapLength) {
                const float low = std::min(0.f, layerLength - mapLength);
                return std::clamp(offset, low, 0.f);
            };
            map->setPosition(clampAxis(layerSize.width / 2 - at.x, layerSize.width, mapSize.width),
                             clampAxis(layerSize.height / 2 - at.y, layerSize.height, mapSize.height));
        }
    }
    TouchSwitch::setAcceptTouch(this, false, true);
    PlatformServices::ignorInteractionEvents(false, 0.5f, false);
    scheduleOnce(&CampaignScene::checkOpenCampaingn, 0.3f);
    schedule(&CampaignScene::updateChatContent, 1.0f);
}

// The first link in table order whose step is done decides, and the rest are not looked at. With
// 5, 6 and 15 done, 15 is met first and step 16 is asked for. When no listed step is done, nothing
// is asked for.
void CampaignScene::checkTutorial(float) {
    Player* p = Player::getInstance();
    const auto& done = p->tutorialSteps();
    for (const auto& link : kTutorialChain) {
        const auto it = done.find(static_cast<int16_t>(link[0]));
        if (it != done.end() && it->second != 0) {
            p->checkForTutorial(this, {link[1], kEndOfSteps});
            break;
        }
    }
    // Tested after the loop because the call in it may have brought the overlay up.
    if (p->tutorialOverlayShown)
        if (CampaignMap* map = getMap()) map->stopShine();
}

// The tutorial check goes first because the overlay flag it may change is read right after. A
// shown overlay keeps a stored campaign from opening and gives touch back instead; a negative one
// still leads to the team-dungeon list.
void CampaignScene::checkOpenCampaingn(float) {
    checkTutorial(0);
    Campaign* c = Campaign::getInstance();
    if (Player::getInstance()->tutorialOverlayShown || c->storedCampaign <= 0) {
        if (c->storedCampaign < 0) {
            if (CampaignMap* map = getMap()) map->onMFB();
        } else {
            TouchSwitch::setAcceptTouch(this, true, true);
        }
        return;
    }
    // Moves on to the next campaign if there is one: stored 4 of 6 becomes 5, while 6 of 6 stays.
    // Clearing the flag keeps a later opening from advancing again.
    if (c->storedAdvance && c->storedCampaign < c->campaignListCount) {
        ++c->storedCampaign;
        c->storedAdvance = false;
    }
    if (CampaignMap* map = getMap()) map->openCampaingn(c->storedCampaign);
    LevelChoose* list = getLevelChoose();
    if (c->storedReopenDetail && list) {
        PacketLevelDetail* last = PacketLevelDetail::getInstance();
        // Only a detail that was received can be shown again.
        if (last && last->received) {
            // No request is sent here: the reply kept from last time goes through the client's
            // response method, with the list as its target and the list's touch off meanwhile.
            TouchSwitch::setAcceptTouch(list, false, true);
            if (AppClient* client = AppConnect::client()) client->onLevelDetailResponse(last, list);
        }
    }
}

std::string CampaignScene::chatLine(int channel, int senderId, int receiverId, const std::string& channelName,
                                    const std::string& sender, const std::string& receiver, const std::string& text) {
    // Built by joining, so that a long line is never cut inside a character.
    const int self = Player::getInstance()->playerId;
    const std::string head = "[" + channelName + "] ";
    // The private cases must precede the test for the player's own messages: a private line sent
    // by this player also has senderId == self and would lose the receiver's name. For player 7,
    // channel 4 from 7 to 9 names the receiver, while the same channel from 9 to 7 names the
    // sender.
    if (channel == kChannelPrivate && receiverId == self) return head + sender + "对我说:" + text;
    if (channel == kChannelPrivate) return head + "我对" + receiver + "说:" + text;
    if (senderId == self) return head + "我说:" + text;
    if (senderId > 0) return head + sender + "说:" + text;
    // Sender ids of 0 or below get the name and a bare colon, without the verb.
    return head + sender + ":" + text;
}

void CampaignScene::updateChatContent(float) {
    const S_ChatContent* message = Chat::getInstance()->getLostChat();
    if (!message) {
        if (nodeChat) nodeChat->setVisible(false);
        return;
    }
    // The tag tells a new message from the one on show. A line appears with tickerCount 0, the
    // next five ticks count it to 5 and the sixth hides it, so it stays about six seconds.
    if (m_shownChatTag == message->tag) {
        if (tickerCount < kTickerStay)
            ++tickerCount;
        else if (nodeChat)
            nodeChat->setVisible(false);
        return;
    }
    if (nodeChat) nodeChat->setVisible(true);
    if (ttfChatContent)
        ttfChatContent->setString(chatLine(message->channel, message->senderId, message->receiverId,
                                           message->channelName, message->senderName, message->receiverName,
                                           message->text));
    m_shownChatTag = message->tag;
    tickerCount = 0;
}

void CampaignScene::onClose(engine::Object*, unsigned) {
    TouchSwitch::setAcceptTouch(this, false, true);
    PlatformServices::ignorInteractionEvents(true, 0, false);
    // Clears the stored selection, so the next opening starts on the plain map instead of
    // reopening a stage list.
    Campaign::getInstance()->reset();
    AppConnect::stopProcess();
    engine::Director::getInstance()->replaceScene(HometownScene::scene());
    AppConnect::resumeProcess();
}

// Unlike the button handler, this leaves the model's stored selection in place, so the next
// opening can return to it.
void CampaignScene::onClose(float) {
    AppConnect::stopProcess();
    engine::Director::getInstance()->replaceScene(HometownScene::scene());
    AppConnect::resumeProcess();
}

void CampaignScene::onChat(engine::Object*, unsigned) {
    TouchSwitch::setAcceptTouch(this, false, true);
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    if (!running || running->childrenCount() == 0) return;
    if (ChatLayer* chat = ChatLayer::layer()) running->childAt(0)->addChild(chat, kZChat, kTagChatLayer);
}

CampaignScene* CampaignScene::create() { return engine::createAutoreleased<CampaignScene>(); }
