/*
 * Copies parts of a hero record from one record to another and works out the figures that no
 * message carries. The three copies cover separate item ranges, so one can be applied without
 * disturbing what the others set. The completion runs after the wire fields of a hero block are
 * stored, because its table lookups use the hero id, rebirth count and level just read.
 */
#include "Protocol/Warrior/WarriorData.h"

#include "Config/HeroTables.h"
#include "Config/LoadXml.h"

// The caps and the profession are copied as they stand, not looked up again, so the source must
// already be completed. A new member in this range has to be added here by hand.
void S_WarriorData::assignBlockPart(const S_WarriorData& f) {
    heroId = f.heroId;
    name = f.name;
    level = f.level;
    profession = f.profession;
    reserved5 = f.reserved5;
    unreadValue = f.unreadValue;
    power = f.power;
    rebornNum = f.rebornNum;
    potential = f.potential;
    health = f.health;
    reserved11 = f.reserved11;
    exp = f.exp;
    attack = f.attack;
    defense = f.defense;
    spell = f.spell;
    resistance = f.resistance;
    crit = f.crit;
    hit = f.hit;
    dodge = f.dodge;
    speed = f.speed;
    distance = f.distance;
    maxHealth = f.maxHealth;
    reserved23 = f.reserved23;
    nextExp = f.nextExp;
    capAttack = f.capAttack;
    capDefense = f.capDefense;
    capSpell = f.capSpell;
    capResistance = f.capResistance;
    capSpeed = f.capSpeed;
    capCrit = f.capCrit;
    capHit = f.capHit;
    capDodge = f.capDodge;
    skillId = f.skillId;
    skillLevel = f.skillLevel;
}

void S_WarriorData::assignPractice(const S_WarriorData& f) {
    practice = f.practice;
    practiceMax = f.practiceMax;
}

// The hero id is not copied, so the caller must already have picked the target record of the same
// hero.
void S_WarriorData::assignRebirth(const S_WarriorData& f) {
    rebirthLevel = f.rebirthLevel;
    rebirthNeedLevel = f.rebirthNeedLevel;
    rebirthBadgeCost = f.rebirthBadgeCost;
    rebirthPrestigeCost = f.rebirthPrestigeCost;
    rebirthRate = f.rebirthRate;
    demoteBadges = f.demoteBadges;
    demotePrestige = f.demotePrestige;
    rebirthGains = f.rebirthGains;
}

void completeHeroRecord(S_WarriorData& hero, bool levelFix) {
    // Must come before the lookup: a fixed level of 0 then takes the caps of the level 1 row.
    if (levelFix && hero.level == 0) hero.level = 1;
    const ConfigMaxAttr* caps = ConfigMaxAttr::getInstance();
    const AttrItem* row = caps ? const_cast<ConfigMaxAttr*>(caps)->getItem(hero.rebornNum, hero.level) : nullptr;
    // Derived values never come from the wire: without a row they are 0, also in a reused record.
    hero.capAttack = hero.capDefense = hero.capSpell = hero.capResistance = 0;
    hero.capSpeed = hero.capCrit = hero.capHit = hero.capDodge = 0;
    hero.profession = 0;
    if (row) {
        hero.capAttack = row->attack;
        hero.capDefense = row->defense;
        hero.capSpell = row->magic;
        hero.capResistance = row->ductility;
        hero.capSpeed = row->speed;
        hero.capCrit = row->crit;
        hero.capHit = row->hit;
        hero.capDodge = row->dodge;
    }
    ConfigHeros* heroes = ConfigHeros::getInstance();
    if (const HerosItem* h = heroes ? heroes->getItem(hero.heroId) : nullptr) hero.profession = h->career;
}

// For example, 12.9 gives 12 and -12.9 gives -12.
int32_t truncateFigure(float value) { return xmlconv::truncate<int32_t>(value); }
