/*
 * Gives the battle code its config rows and values by id. The accessors ask for their singleton at
 * each call rather than keep it, and put a neutral result in place of an absent table: a null row,
 * an empty text, or a default number or point. Callers therefore test one result and not the table
 * as well.
 */
#pragma once
// The tables the battle screens read, through accessors that cope with a table that failed to
// load (its singleton is then null): an absent table reads like one without the row.
#include <string>

#include "Config/CampaignTables.h"
#include "Config/ConfigActor.h"
#include "Config/HeroTables.h"
#include "Config/RewardTables.h"
#include "Config/SkillTables.h"

namespace battletables {

// Null covers both an absent table and whatever the table itself answers with null, so the caller
// has to test it before use.
inline HerosItem* heroRow(int id) {
    ConfigHeros* t = ConfigHeros::getInstance();
    return t ? t->getItem(id) : nullptr;
}
inline std::string heroName(int id) {
    ConfigHeros* t = ConfigHeros::getInstance();
    return t ? t->getHeroName(id) : std::string();
}
inline std::string heroResource(int id) {
    ConfigHeros* t = ConfigHeros::getInstance();
    return t ? t->getResource(id) : std::string();
}
// An absent table answers false, so JActor::resetAnimation then only restarts its count.
inline bool heroRemote(int id) {
    ConfigHeros* t = ConfigHeros::getInstance();
    return t && t->isRemote(id);
}
inline ConfigActor* actors() { return ConfigActor::getInstance(); }
inline engine::Dictionary* animateData(const std::string& name, const std::string& action) {
    return actors() ? actors()->animateData(name, action) : nullptr;
}
inline engine::Dictionary* actorData(const std::string& name) { return actors() ? actors()->actorData(name) : nullptr; }
// The fallback is the middle of the bottom edge, so that the figure stands on its position.
inline engine::Point actorAnchor(const std::string& name) {
    return actors() ? actors()->actorAnchor(name) : engine::Point(0.5f, 0.f);
}
inline engine::Point actionAnchor(const std::string& name, const std::string& action) {
    return actors() ? actors()->actionAnchor(name, action) : engine::Point(0.5f, 0.f);
}
inline BuffItem* buffRow(int id) {
    ConfigBuff* t = ConfigBuff::getInstance();
    return t ? t->getItem(id) : nullptr;
}
inline LevelItem* sfbRow(int id) {
    ConfigSFB* t = ConfigSFB::getInstance();
    return t ? t->getItem(id) : nullptr;
}
inline BooksItem* bookRow(int id) {
    ConfigSkillBooks* t = ConfigSkillBooks::getInstance();
    return t ? t->getItem(id) : nullptr;
}
inline SkillsItem* skillRow(int id, int level) {
    ConfigSkills* t = ConfigSkills::getInstance();
    return t ? t->getItemWithID(id, level) : nullptr;
}
// The fallback here is -1, while vipCanSpeedLv falls back to 0; a caller must not test both for
// the same value.
inline int vipSpeed(int level) {
    ConfigVip* t = ConfigVip::getInstance();
    return t ? t->getSpeed(level) : -1;
}
inline int vipCanSpeedLv() {
    ConfigVip* t = ConfigVip::getInstance();
    return t ? t->getCanSpeedLv() : 0;
}
inline HeroDItem* heroDefault(int profession) {
    ConfigHeroDefault* t = ConfigHeroDefault::getInstance();
    return t ? t->getHeroDefault(profession) : nullptr;
}

}  // namespace battletables
