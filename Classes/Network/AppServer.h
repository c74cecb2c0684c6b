#pragma once
// The sending side of the client: connects on creation, runs the receive and send threads, and
// drives the two main-thread timers (parse and execute every 0.1 s, heartbeat every 5 s). It is a
// node that is never added to a scene; it is entered by hand so that its timers fire.
//
// Threads: the receive thread waits 100 ms, then reads the newest connection's socket once; the
// send thread sleeps until woken, then flushes every 100 ms and goes back to sleep after ten empty
// passes. Stopping is cooperative: each pair has an eventfd that ends the pause and any wait on a
// socket, and stopping joins both threads.
//
// Each feature's request senders are declared in its own header (AppServerX.h, which the build
// declares from the file that defines them, AppServerX.cpp) and inherited here. Code that only
// sends a feature's requests includes that header and sends through its accessor
// (ShopRequests::get()->sendShopBuy(...): the sending side, created and connecting on the first
// call), so that it does not depend on every other feature's senders.
#include <cstdint>
#include <memory>
#include <string>

#include "Network/AppServerAdventure.h"
#include "Network/AppServerArena.h"
#include "Network/AppServerBattle.h"
#include "Network/AppServerCampaign.h"
#include "Network/AppServerChat.h"
#include "Network/AppServerCollege.h"
#include "Network/AppServerDungeon.h"
#include "Network/AppServerEmbattle.h"
#include "Network/AppServerGifts.h"
#include "Network/AppServerHomeRequests.h"
#include "Network/AppServerHometown.h"
#include "Network/AppServerHud.h"
#include "Network/AppServerLeague.h"
#include "Network/AppServerLeagueWar.h"
#include "Network/AppServerLogin.h"
#include "Network/AppServerMail.h"
#include "Network/AppServerMines.h"
#include "Network/AppServerMission.h"
#include "Network/AppServerPackage.h"
#include "Network/AppServerPeriphery.h"
#include "Network/AppServerPlayer.h"
#include "Network/AppServerPractice.h"
#include "Network/AppServerShop.h"
#include "Network/AppServerTavern.h"
#include "Network/AppServerUpgrades.h"
#include "Network/AppServerWarrior.h"
#include "Network/AppServerWelfare.h"
#include "Network/AppServerWorldMap.h"
#include "Network/ClientConnect.h"
#include "Protocol/Message.h"
#include "engine/Node.h"

// Wakes the send thread (every sender after a request was framed or held).
void wakeSendThread();

class AppServer : public engine::Node,
                  public AdventureRequests,
                  public ArenaRequests,
                  public BattleRequests,
                  public CampaignRequests,
                  public ChatRequests,
                  public CollegeRequests,
                  public DungeonRequests,
                  public EmbattleRequests,
                  public GiftsRequests,
                  public HomeRequests,
                  public HometownRequests,
                  public HudRequests,
                  public LeagueRequests,
                  public LeagueWarRequests,
                  public LoginRequests,
                  public MailRequests,
                  public MinesRequests,
                  public MissionRequests,
                  public PackageRequests,
                  public PeripheryRequests,
                  public PlayerRequests,
                  public PracticeRequests,
                  public ShopRequests,
                  public TavernRequests,
                  public UpgradesRequests,
                  public WarriorRequests,
                  public WelfareRequests,
                  public WorldMapRequests {
public:
    static constexpr float kProcessInterval = 0.1f;
    static constexpr float kHeartbeatInterval = 5.0f;
    static constexpr int kIdlePasses = 10;

    AppServer();
    ~AppServer() override;

    // Connects to the current server address and, when connected, sends the handshake.
    bool init() override;
    virtual void initConnect(E_ConnetStatus kind);
    virtual void restartThread(bool restart);
    virtual void stopConnect(bool stopThreads, E_ConnetStatus kind, bool all);

    void processInMainThread(float dt);
    void heartbeatInMainThread(float dt);
    // One flush or one socket read on the main thread; nothing schedules them.
    void sendInMainThread(float dt);
    void recvInMainThread(float dt);

    virtual int initOffline() { return 1; }
    virtual int checkNet() { return 0; }
    virtual int checkHeartbeat() { return 1; }
    virtual int connectOverTime() { return -1; }

    // 29999, only while the client is online.
    virtual int sendHeartBeat(void* data);
    // 29999 forwards to sendHeartBeat; other ids do nothing. Returns 1.
    virtual int sendRequest(unsigned short id, void* data);
    // The handshake 20012.
    virtual int sendGetHandle();
    // 11023 with the text (the int32 before it is never set).
    virtual int sendTest(const std::string& text);

    // ---- reconnection and session resume
    // A new connection to the current address, then the older one closed, then the handshake.
    virtual void restartConnect();

    bool threadsRunning() const;

    // The send thread's state, for tests: awake (wake flag set) and passes made so far.
    static bool sendThreadAwake();
    static unsigned long sendThreadPasses();
    static unsigned long recvThreadPasses();

private:
    struct IoThreads;
    void stopThreads();
    std::unique_ptr<IoThreads> m_threads;
};
