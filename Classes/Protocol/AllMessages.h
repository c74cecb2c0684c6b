#pragma once
// Every message class, grouped as the protocol groups them.
#include "Protocol/Session/SessionMessages.h"
#include "Protocol/Login/LoginMessages.h"
#include "Protocol/Player/PlayerMessages.h"
#include "Protocol/Addiction/AddictionMessages.h"
#include "Protocol/Building/BuildingMessages.h"
#include "Protocol/Tavern/TavernMessages.h"
#include "Protocol/Vip/VipMessages.h"
#include "Protocol/Warrior/WarriorMessages.h"
#include "Protocol/Embattle/EmbattleMessages.h"
#include "Protocol/Package/PackageMessages.h"
#include "Protocol/MagicStone/MagicStoneMessages.h"
#include "Protocol/Battle/BattleMessages.h"
#include "Protocol/Campaign/CampaignMessages.h"
#include "Protocol/Dungeon/DungeonMessages.h"
#include "Protocol/Arena/ArenaMessages.h"
#include "Protocol/WorldMap/WorldMapMessages.h"
#include "Protocol/Adventure/AdventureMessages.h"
#include "Protocol/Gift/GiftMessages.h"
#include "Protocol/Welfare/WelfareMessages.h"
#include "Protocol/Chat/ChatMessages.h"
#include "Protocol/Mail/MailMessages.h"
#include "Protocol/League/LeagueMessages.h"
#include "Protocol/LeagueWar/LeagueWarMessages.h"
#include "Protocol/Ranking/RankingMessages.h"

using AllMessages = JoinLists<SessionMessages, LoginMessages, PlayerMessages, AddictionMessages, BuildingMessages,
                              TavernMessages, VipMessages, WarriorMessages, EmbattleMessages, PackageMessages,
                              MagicStoneMessages, BattleMessages, CampaignMessages, DungeonMessages, ArenaMessages,
                              WorldMapMessages, AdventureMessages, GiftMessages, WelfareMessages, ChatMessages,
                              MailMessages, LeagueMessages, LeagueWarMessages, RankingMessages>::type;
