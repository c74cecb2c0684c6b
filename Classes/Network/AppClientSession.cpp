// The dispatcher, the server's error push and tips, and reconnection with session resume.
#include <algorithm>
#include <string>
#include <utility>
#include <vector>

#include "Common/LackLayer.h"
#include "Common/MainUINewLayer.h"
#include "Common/TipsSmall.h"
#include "Extension/AnimatePacker/AnimatePacker.h"
#include "Network/AppClient.h"
#include "Network/AppConnect.h"
#include "Network/AppServer.h"
#include "Network/AppServerLogin.h"
#include "Network/ClientConnect.h"
#include "Network/ResponseHelpers.h"
#include "System/Hometown/BossWorldLayer.h"
#include "System/Welfare/WelfarePage.h"
#include "Network/ResponseTable.h"
#include "Platform/FloatingTip.h"
#include "Platform/LabelEffects.h"
#include "Platform/LoadingIndicator.h"
#include "Platform/NodeHelpers.h"
#include "Platform/PlatformServices.h"
#include "Platform/TouchSwitch.h"
#include "Process/WelcomeScene.h"
#include "Protocol/Session/SessionMessages.h"
#include "System/Battle/Battle.h"
#include "System/Embattle/EmbattleLayer.h"
#include "System/Hometown/GemLayer.h"
#include "System/Hometown/HomeUINewLayer.h"
#include "System/Hometown/HometownScene.h"
#include "System/League/LeagueLayer.h"
#include "System/Mail/Email.h"
#include "System/Mail/WarEmailLayer.h"
#include "System/Player/Player.h"
#include "System/VIP/IAPLayer.h"
#include "System/Warrior/WarriorInfoLayer.h"
#include "engine/Action.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/Scheduler.h"
#include "engine/Sprite.h"

namespace {

const engine::Color3B kRed{255, 0, 0};
// reconnect() raises its count before comparing, so attempts one to four restart the connection
// and a fifth in a row does nothing. onResponse sets the count back to zero.
constexpr int kMaxAttemptsInARow = 4;
// The time onReconnectGame allows before Player::reconnectError fires. It has to stay longer than
// kResumeSendDelay, because the resume request leaves only after that delay.
constexpr float kResumeLimitSeconds = 10.f;
constexpr float kResumeSendDelay = 1.f;

std::string text(const char* t) { return PlatformServices::localizedString(t); }

// The error row uses a free function because onResponseError also needs the id of the failed
// request, which is read from the packet here. A message that is not a PacketError passes 0, and
// the layer is not handed on.
void errorReaction(engine::Object& client, Packet* message, engine::Node*) {
    const auto* error = dynamic_cast<PacketError*>(message);
    if (auto* session = dynamic_cast<ClientSession*>(&client))
        session->onResponseError(message, error ? error->failedRequestId : 0, nullptr);
}

}  // namespace

// Reconnect and handle replies each arrive under two ids that share one handler;
// onReconnectResponse tells its two apart by receivedId.
void registerSessionResponses(ResponseTable& t) {
    t.add<PacketReconnect, 20004, &ClientSession::onReconnectResponse>();
    t.add<PacketReconnect, 40004, &ClientSession::onReconnectResponse>();
    t.add<PacketGetHandle, 20012, &ClientSession::onGetHandleResponse>();
    t.add<PacketGetHandle, 40015, &ClientSession::onGetHandleResponse>();
    t.add<PacketTest, 11023, &ClientSession::onTestResponse>();
    t.add<PacketError, 49991>(&errorReaction);
    t.add<PacketServerTip, 49993, &ClientSession::onResponseServerTip>();
    t.add<Packet, 40611, &ClientSession::onTipSuccessResponse>();
}

// ---------------------------------------------------------------- dispatch

void ClientSession::onResponse(Packet* message, engine::Node* layer) {
    // A null message returns before the count is reset, so it does not pass for a sign of a
    // working connection.
    if (!message) return;
    // Any received message proves that the connection works.
    reconnectCount = 0;
    // With processing off the message is logged and lost, not queued. The reconnect count has
    // already been cleared by then.
    if (!AppConnect::processing()) {
        engine::platformLog("AppClient", "dispatch off, message " + std::to_string(message->receivedId) + " dropped");
        return;
    }
    // An id without a row finds no handler and is passed over silently.
    if (ResponseTable::Handler handler = ResponseTable::get().find(message->receivedId)) handler(*this, message, layer);
}

// Nothing is read from this reply; its arrival has already cleared reconnectCount in onResponse.
void ClientSession::onTestResponse(PacketTest*) {}

// ---------------------------------------------------------------- server errors

void ClientSession::onResponseError(Packet* message, int failedRequestId, engine::Node*) {
    // The order matters here: the error is logged and the refused claims dropped, then the tip is
    // shown and the waiting panels released, and only then does the code decide on dialogs or a
    // failed login. Codes 8, 9 and 55 return from the switch, so they skip the resume check at the
    // end.
    const int code = message->errorCode;
    logLine("Error(" + std::to_string(failedRequestId) + "-" + std::to_string(code) + "): " + message->errorText);
    dropRefusedClaim(failedRequestId);

    engine::Node* sceneLayer = response::runningLayer();
    // The hero screen is preferred as the place for the tip, then the top layer. If the top layer
    // is the main UI, the scene layer takes its place.
    engine::Node* host = response::searched<WarriorInfoLayer>(kTagWarriorInfoLayer);
    if (!host) {
        host = response::topLayer(true);
        if (dynamic_cast<MainUINewLayer*>(host)) host = sceneLayer;
    }

    // Codes 8, 9 and 55 show a message box below, and 54 decides for itself whether to show a tip,
    // so a tip here would repeat the text.
    if (host && code != 8 && code != 9 && code != 54 && code != 55)
        FloatingTip::flyTip(host, message->errorText, kRed, 20.f);
    // A refused welfare claim leaves its button as it was, no longer waiting for a reply.
    welfareClaimRefused(failedRequestId);

    // An open league panel clears its own tips, and the general release of touch and spinner is
    // then skipped.
    if (auto* league = response::direct<LeagueLayer>(kTagLeagueLayer)) {
        league->hideAllTipsNode();
    } else if (host) {
        TouchSwitch::setAcceptTouch(host, true, true);
        response::hideLoading(host, 0);
    }

    // The boss panel disables its claim before the answer: a refused claim gives it back.
    if (failedRequestId == 23104)
        if (auto* boss = response::direct<BossWorldLayer>(kTagBossWorldLayer)) boss->claimRefused();
    // A refused exchange lets the recharge panel's button work again.
    if (failedRequestId == 21407)
        if (auto* recharge = response::searched<IAPLayer>(kTagIAPLayer)) recharge->exchangeAnswered();

    Player* player = Player::getInstance();
    if (player->gameState == kGameStateHometown) {
        // The scene is given every error code while in the hometown, including those that end the
        // login below.
        if (auto* home = dynamic_cast<HometownScene*>(sceneLayer)) home->toGetCoolQueue(code);
        if (failedRequestId == 20107 && code == 135) {
            if (auto* hud = response::searched<HomeUINewLayer>(kTagHomeUINewLayer)) hud->setShineFunc(1, 0);
        }
    }

    // Three codes end the session through failToLogin and return. For example, request 20004
    // refused with code 55 shows the box and fails the login, but does not also call
    // reconnectError.
    switch (code) {
        case 8:
            engine::messageBox(text("账号在其他地方登录"), text("警告"));
            player->failToLogin(0);
            return;
        case 9:
            engine::messageBox(text("数据有误，请重新登录"), text("温馨提示"));
            player->failToLogin(0);
            return;
        case 55:
            engine::messageBox(message->errorText, text("温馨提示"));
            player->failToLogin(0);
            return;
        // Opens the silver-shortage dialog unless one is already found. Interaction is ignored
        // while it is being built and allowed again afterwards, whether or not a dialog was made.
        case 12: {
            PlatformServices::ignorInteractionEvents(true, 0, false);
            engine::Node* top = response::topLayer(true);
            if (top && !response::searched<LackLayer>(kTagLackLayer)) {
                if (LackLayer* lack = LackLayer::layer()) {
                    // Touch goes off before the dialog becomes a child, so the call cannot reach
                    // the dialog itself. It also comes after the general release above, which may
                    // have turned touch on for this same layer.
                    TouchSwitch::setAcceptTouch(top, false, true);
                    top->addChild(lack, 0, kTagLackLayer);
                }
            }
            PlatformServices::ignorInteractionEvents(false, 0.5f, false);
            break;
        }
        case 54:
            // While a battle is loading, the code is only recorded in packageFull and no tip
            // appears; in other battle states it shows the tip that was held back above.
            if (Battle::getInstance()->state == kBattleStateLoading)
                BattleLBInfo::getInstance()->packageFull = true;
            else if (host)
                FloatingTip::flyTip(host, message->errorText, kRed, 20.f);
            break;
        case 73:
            if (auto* embattle = response::direct<EmbattleLayer>(kTagEmbattleLayer)) embattle->updateCurrEmbattle();
            break;
        case 187:
            // No record will follow this refusal, so the battle stops waiting for one.
            Battle::getInstance()->awaitingRecord = false;
            break;
        case 218:
            if (dynamic_cast<WarEmailLayer*>(host) || player->gameState == kGameStateArea) {
                engine::Node* top = response::topLayer(false);
                if (!top) break;
                response::hideLoading(top, 0);
                // The storm costs 5 gold; the dialog attacks the remembered target.
                const int32_t target = Email::getInstance()->revengeTargetId;
                // The target is captured by value, so a later change of revengeTargetId cannot
                // redirect this dialog. A main UI on top is replaced by the scene layer as the
                // last argument.
                presentTipsSmall(
                    top, 0,
                    [target](TipsSmall* dialog) {
                        dialog->setTipType(kTipSmallStormCity, 5);
                        dialog->tipValue = target;
                    },
                    dynamic_cast<MainUINewLayer*>(top) ? sceneLayer : top);
            }
            break;
        case 340:
        case 341:
            // The release above acts on host, which need not be the gem panel, and is skipped when
            // the league panel is open; so the gem spinner is hidden here by itself.
            if (auto* gem = response::direct<GemLayer>(kTagGemLayer)) gem->hideLoading(0);
            break;
        default:
            break;
    }

    // A refused resume request takes the same path as a failed resume reply in
    // onReconnectResponse.
    if (dynamic_cast<PacketError*>(message) && failedRequestId == 20004) player->reconnectError(1);
}

// ---------------------------------------------------------------- server tips

namespace {

engine::Color3B serverTipColour(int32_t kind) {
    switch (kind) {
        case 1: return {0, 255, 0};
        case 2: return {255, 255, 0};
        case 3: return {255, 0, 0};
        default: return {255, 255, 255};
    }
}

// Tips are spaced this far apart; a tip never waits longer than the bound's worth of turns.
constexpr float kServerTipSpacing = 0.5f;
// The extra turn leaves room for the step added after the last slot. With a limit of 3 the bound
// would be 0.5 * 4 = 2 seconds, the value reached after tips at 0.5, 1.0 and 1.5.
constexpr float kMaxServerTipDelay = kServerTipSpacing * (ClientSession::kMaxWaitingServerTips + 1);

}  // namespace

// Tips become labels with growing delays, and m_waitingTips remembers those not yet shown.
// tipDelay carries over between messages, so a second batch queues behind the first until
// resetServerTip starts the spacing again.
void ClientSession::onResponseServerTip(PacketServerTip* message) {
    const E_GameState state = Player::getInstance()->gameState;
    // Tips that arrive during a battle or its loading are discarded, not kept for later.
    if (state == kGameStateBattleLoading || state == kGameStateBattle) {
        message->tips.clear();
        return;
    }
    engine::Director* director = engine::Director::getInstance();
    engine::Scheduler* scheduler = director->getScheduler();
    // The reset left by the previous batch is cancelled, since the delay may grow below; a new one
    // is armed at the end.
    scheduler->unschedule(this, &ClientSession::resetServerTip);
    engine::Node* layer = response::runningLayer();

    // A tip waits while it is hidden under a running node; shown or gone, it no longer counts.
    std::erase_if(m_waitingTips, [](const WaitingTip& w) {
        return !w.label->getParent() || !w.label->isRunning() || w.label->isVisible();
    });

    // Waiting tips and the new ones, oldest first; only the newest kMaxWaitingServerTips stay. The
    // tips already waiting keep their turns and take on the newer texts, so a flood neither
    // postpones what is about to show nor adds nodes.
    const std::vector<S_ServerTip>& incoming = message->tips;
    // The size is taken once, before new labels are pushed, because it separates old records from
    // incoming ones in the loop below. If the limit were 3, with 2 waiting and 4 incoming, total
    // would be 6 and dropped 3: the two old labels take incoming[1] and incoming[2], and one new
    // label takes incoming[3].
    const size_t waiting = m_waitingTips.size();
    const size_t total = waiting + incoming.size();
    const size_t limit = static_cast<size_t>(kMaxWaitingServerTips);
    const size_t dropped = total > limit ? total - limit : 0;
    // Numbers the waiting and incoming tips as one list. The returned pointer refers into the
    // vectors, so it must be used before either changes.
    auto record = [&](size_t i) -> std::pair<int32_t, const std::string*> {
        if (i < waiting) return {m_waitingTips[i].kind, &m_waitingTips[i].text};
        return {incoming[i - waiting].kind, &incoming[i - waiting].text};
    };
    size_t slot = 0;
    for (size_t i = dropped; i < total; ++i, ++slot) {
        auto [kind, text] = record(i);
        if (slot < waiting) {
            WaitingTip& w = m_waitingTips[slot];
            // When nothing was dropped, slot equals i and the label already has its text.
            // Otherwise i is ahead of slot, so each record is read before its own place is
            // overwritten.
            if (slot != i) {
                w.kind = kind;
                w.text = *text;
                FloatingTip::retext(w.label.get(), w.text, serverTipColour(kind));
            }
            continue;
        }
        if (layer) {
            // The label is created now with its delay, so its turn is fixed at creation; later
            // messages may change its text but not its time.
            LabelEffects* label = FloatingTip::createTip(layer, *text, serverTipColour(kind),
                                                         NodeHelpers::getCenter(layer), 20.f, tipDelay);
            if (label) m_waitingTips.push_back(WaitingTip{label, kind, *text});
        }
        // Only new slots move the delay on. Reused labels keep the turn they were given earlier.
        tipDelay = std::min(tipDelay + kServerTipSpacing, kMaxServerTipDelay);
    }
    message->tips.clear();

    // The running total counts every dropped tip, while the log line is written at most once per
    // frame, so a burst of messages does not flood the log.
    if (dropped > 0) {
        droppedServerTips += static_cast<int64_t>(dropped);
        if (m_tipDropLogFrame != director->getFrameCount()) {
            m_tipDropLogFrame = director->getFrameCount();
            engine::log("server tips: %lld dropped in all, the newest %d wait",
                        static_cast<long long>(droppedServerTips), kMaxWaitingServerTips);
        }
    }
    // Fires when the next free turn would come, by which time the tips queued so far have had
    // theirs, and the spacing can start again at 0.5.
    scheduler->scheduleOnce(this, &ClientSession::resetServerTip, tipDelay);
}

void ClientSession::resetServerTip(float) {
    tipDelay = 0.5f;
    engine::Director::getInstance()->getScheduler()->unschedule(this, &ClientSession::resetServerTip);
}

void ClientSession::onTipSuccessResponse(Packet*) {
    AnimatePacker* packer = AnimatePacker::getInstance();
    packer->loadAnimations("compose.xml");
    engine::FiniteTimeAction* compose = packer->getSequence("compose");
    engine::Sprite* sprite = engine::Sprite::createWithFile("nil.png");
    engine::Node* top = response::topLayer(false);
    if (!compose || !sprite || !top) return;
    // RemoveSelf ends the sequence, so the sprite leaves the layer half a second after the
    // animation and nothing else has to track it.
    sprite->runAction(engine::Sequence::create({compose, engine::DelayTime::create(0.5f), engine::RemoveSelf::create()}));
    const engine::Size win = engine::Director::getInstance()->getWinSize();
    sprite->setPosition(top->getContentSize().width / 2, win.height / 3);
    top->addChild(sprite);
}

// ---------------------------------------------------------------- reconnection

void ClientSession::setDetectioned(const std::string& newHost, int newPort) {
    detectedHost = newHost;
    detectedPort = newPort;
    host = newHost;
    port = newPort;
}

// Without force, an unchanged address does nothing. An empty host keeps the current one, but the
// port is always taken over.
void ClientSession::reconnect(const std::string& newHost, int newPort, bool force) {
    if (!force && newHost == host && newPort == port) return;
    if (!newHost.empty()) host = newHost;
    port = newPort;
    // The default login address gives way to a detected one once a detected port is known. Asking
    // for the default while on the detected address therefore reconnects to the detected address.
    if (port == kDefaultLoginPort && host == kDefaultLoginHost && detectedPort > 0) {
        host = detectedHost;
        port = detectedPort;
    }
    reconnect();
}

void ClientSession::reconnect() {
    if (++reconnectCount <= kMaxAttemptsInARow) AppConnect::server()->restartConnect();
}

void ClientSession::onGetHandleResponse(PacketGetHandle* message) {
    ClientConnect* connection = ClientConnect::getInstance();
    MessageFrame& frame = connection->frame();
    {
        // Both handles change under the frame's mutex, so other holders of it never see a
        // half-finished swap. A session handle of -1 is not saved as the previous one.
        std::lock_guard<std::mutex> lock(frame.mutex());
        if (frame.sessionHandle != -1) frame.previousHandle = frame.sessionHandle;
        frame.sessionHandle = message->sessionHandle;
    }
    // Runs after the new handle is stored and the lock released, so the saved packet is sent with
    // the new handle in place.
    connection->sendSavedPacket();
    if (Player::getInstance()->gameState == kGameStateWelcome) {
        if (auto* welcome = response::running<WelcomeScene>()) welcome->nextScene();
    }
}

// Later states resume the game session, while login and naming only need a fresh connection. The
// >= test relies on the order of the E_GameState values; other states below kGameStateNewWarrior
// do nothing.
void AppClient::resumeConnect(float) {
    engine::Director::getInstance()->getScheduler()->unscheduleAll(this);
    const E_GameState state = Player::getInstance()->gameState;
    if (state >= kGameStateNewWarrior)
        onReconnectGame();
    else if (state == kGameStateLogin || state == kGameStateNewName)
        reconnect();
}

// Resuming takes three steps: restart the connection, send the resume request after one second,
// and wait for the reply. The ten-second limit is set on the player, not on this object, so that
// the unscheduleAll(this) calls here and in onSendReconnect leave it running.
void ClientSession::onReconnectGame() {
    reconnect();
    engine::Scheduler* scheduler = engine::Director::getInstance()->getScheduler();
    Player* player = Player::getInstance();
    scheduler->unscheduleAll(player);
    scheduler->scheduleOnce(player, &Player::reconnectError, kResumeLimitSeconds);
    // Input stays blocked until onSendReconnect has sent the request.
    PlatformServices::ignorInteractionEvents(true, 0, false);
    scheduler->unscheduleAll(this);
    scheduler->scheduleOnce(this, &ClientSession::onSendReconnect, kResumeSendDelay);
}

void ClientSession::onSendReconnect(float) {
    engine::Director::getInstance()->getScheduler()->unscheduleAll(this);
    const Player* player = Player::getInstance();
    LoginRequests::get()->sendReconnect(player->playerId, player->name);
    PlatformServices::ignorInteractionEvents(false, 0, false);
}

void ClientSession::onReconnectResponse(PacketReconnect* message) {
    PlatformServices::ignorInteractionEvents(false, 0, false);
    Player* player = Player::getInstance();
    // Any reply stops the time limit, which is scheduled on the player. It has to go first, or a
    // resumed session could still be failed when the ten seconds run out.
    engine::Director::getInstance()->getScheduler()->unscheduleAll(player);
    // Id 20004 counts as a failure whatever its result; under 40004 only a result of 0 does.
    if (message->result == 0 || message->receivedId == 20004) {
        player->reconnectError(1);
        return;
    }
    online = 1;
}
