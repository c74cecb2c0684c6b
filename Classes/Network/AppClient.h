/*
 * Joins the session and the features' reply handlers into one class, so that a single client
 * object can answer messages of many kinds. The adventure, arena and battle headers only
 * forward-declare their packets, so including them here does not bring in the message definitions.
 * Handlers and session share one object, which lets the building handlers reach the session's
 * lastCheckedBuilding through sessionOf(*this).
 */
#pragma once
// The receiving side of the client: the session (ClientSession.h) and every feature's reply
// handlers, each feature's in its own header, which the build declares from the file that defines
// them (AppClientX.h from AppClientX.cpp).
#include "Network/AppClientAdventure.h"
#include "Network/AppClientArena.h"
#include "Network/AppClientBattle.h"
#include "Network/AppClientBuildings.h"
#include "Network/AppClientCampaign.h"
#include "Network/AppClientCharts.h"
#include "Network/AppClientChat.h"
#include "Network/AppClientCollege.h"
#include "Network/AppClientDungeon.h"
#include "Network/AppClientEmbattle.h"
#include "Network/AppClientGifts.h"
#include "Network/AppClientHometown.h"
#include "Network/AppClientHud.h"
#include "Network/AppClientLeague.h"
#include "Network/AppClientLeagueWar.h"
#include "Network/AppClientLogin.h"
#include "Network/AppClientMail.h"
#include "Network/AppClientMines.h"
#include "Network/AppClientMission.h"
#include "Network/AppClientPackage.h"
#include "Network/AppClientPeriphery.h"
#include "Network/AppClientPlayer.h"
#include "Network/AppClientPopups.h"
#include "Network/AppClientPractice.h"
#include "Network/AppClientShop.h"
#include "Network/AppClientTavern.h"
#include "Network/AppClientUpgrades.h"
#include "Network/AppClientWarrior.h"
#include "Network/AppClientWelfare.h"
#include "Network/AppClientWorldMap.h"
#include "Network/ClientSession.h"

// ClientSession stands first in the list, so it is constructed before the feature bases and
// destroyed after them. A handler name must stay unique across the features: the same name in two
// bases makes a call through AppClient ambiguous. With this many bases, a pointer to one of them
// can differ in address from the AppClient pointer, so conversions need static_cast or
// dynamic_cast with the full class visible, not a detour through void*.
class AppClient : public ClientSession,
                  public AdventureResponses,
                  public ArenaResponses,
                  public BattleResponses,
                  public BuildingsResponses,
                  public CampaignResponses,
                  public ChartsResponses,
                  public ChatResponses,
                  public CollegeResponses,
                  public DungeonResponses,
                  public EmbattleResponses,
                  public GiftResponses,
                  public HometownResponses,
                  public HudResponses,
                  public LeagueResponses,
                  public LeagueWarResponses,
                  public LoginResponses,
                  public MailResponses,
                  public MinesResponses,
                  public MissionResponses,
                  public PackageResponses,
                  public PeripheryResponses,
                  public PlayerResponses,
                  public PopupResponses,
                  public PracticeResponses,
                  public ShopResponses,
                  public TavernResponses,
                  public UpgradesResponses,
                  public WarriorResponses,
                  public WelfareResponses,
                  public WorldMapResponses {
public:
    // Scheduled 0.5 s after the application returns to the foreground: resumes the session or
    // returns to the login flow.
    virtual void resumeConnect(float dt);
};
