#pragma once
// Every game-data table.
#include "Config/CampaignTables.h"
#include "Config/CityTables.h"
#include "Config/ConfigActor.h"
#include "Config/ConfigUgCity.h"
#include "Config/HeroTables.h"
#include "Config/ItemTables.h"
#include "Config/LeagueTables.h"
#include "Config/RewardTables.h"
#include "Config/SkillTables.h"
#include "Config/TextTables.h"
#include "Config/WorldTables.h"
