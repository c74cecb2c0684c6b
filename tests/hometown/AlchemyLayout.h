/*
 * Seeds what an alchemy test needs before it builds the panel. One call to prepareAlchemy fills
 * the shared building list and alchemy singletons for an owner, then writes the form held here to
 * disk through useAlchemyLayout. A test that sets up its own data can call useAlchemyLayout alone.
 * Either call has to come before the panel is created, since the form reaches it as a file and not
 * as an argument.
 */
#pragma once
// The alchemy panel's layout. The game never creates that panel and ships the smelting panel's
// "Build-smelt.ccbi"; the alchemy tests write this form into the writable directory, which is
// searched before the shipped resources.
#include <string>

#include "System/Hometown/HometownModels.h"
#include "support/TempDir.h"

namespace economytest {

// The member, selector and tag values are the strings and numbers the panel is bound by, so a
// rename here must be matched in the panel's code. The two page nodes, tags 0 and 1, cover the
// same area and only page 0 starts visible. Track and fill share the anchor 0,0 and the position
// 280,300, so their left edges coincide, and the knob starts at that same x of 280. The XML
// declaration follows the raw string's opening delimiter directly because nothing, not even a line
// break, may precede it.
inline const char* const kAlchemyLayout = R"LAYOUT(<?xml version="1.0" encoding="UTF-8"?>
<layout version="1">
  <layer class="AlchemyLayer" size="960,640">
    <sprite picture="panel-board.png" pos="480,320"/>
    <button selector="onClose" title="关闭" font="Helvetica" fontSize="20" pos="880,580" size="80,50"/>
    <button selector="onState" title="炼丹房" font="Helvetica" fontSize="20" pos="120,560" size="140,50"/>
    <button selector="onReiki" title="炼化" font="Helvetica" fontSize="20" pos="120,500" size="140,50"/>
    <label member="ttfSilver" text="0" font="Helvetica" fontSize="20" pos="720,580"/>
    <node member="nodeRes" pos="700,600" visible="false">
      <label text="灵气" font="Helvetica" fontSize="16" pos="0,0"/>
      <label tag="1" text="0" font="Helvetica" fontSize="16" pos="60,0"/>
    </node>
    <node tag="0" pos="0,0" size="960,640">
      <label member="ttfLevel" text="0" font="Helvetica" fontSize="20" pos="300,480"/>
      <label member="ttfBlood" text="0" font="Helvetica" fontSize="20" pos="300,440"/>
      <label member="ttfcurBlood" text="0" font="Helvetica" fontSize="20" pos="300,400"/>
      <label member="ttfnextBlood" text="0" font="Helvetica" fontSize="20" pos="600,400"/>
      <label member="ttfcostSilver" text="0" font="Helvetica" fontSize="20" pos="300,340"/>
      <label member="ttfTime" text="" font="Helvetica" fontSize="20" pos="300,300"/>
      <button member="btnUpgrade" selector="onUpgrade" title="升级" font="Helvetica" fontSize="20" pos="480,160" size="140,50"/>
    </node>
    <node tag="1" pos="0,0" size="960,640" visible="false">
      <sprite member="bgSprite" picture="slider-track.png" anchor="0,0" pos="280,300"/>
      <sprite member="proSprite" picture="slider-fill.png" anchor="0,0" pos="280,300"/>
      <sprite member="barSprite" picture="slider-knob.png" pos="280,310"/>
      <label member="ttfcurrHp" text="0" font="Helvetica" fontSize="20" pos="300,440"/>
      <label member="ttfhpMax" text="0" font="Helvetica" fontSize="20" pos="400,440"/>
      <label member="ttfcostReiki" text="0" font="Helvetica" fontSize="20" pos="300,240"/>
      <label member="ttfaddHp" text="0" font="Helvetica" fontSize="20" pos="500,240"/>
      <button selector="onConfirm" title="确定" font="Helvetica" fontSize="20" pos="380,130" size="140,50"/>
      <button selector="onSwapRk" title="免费" font="Helvetica" fontSize="20" pos="580,130" size="140,50"/>
    </node>
  </layer>
</layout>
)LAYOUT";

inline void useAlchemyLayout(const support::TempDir& dir) { dir.write("writable/Build-smelt.ccbi", kAlchemyLayout); }

// The alchemy of `owner` at level 1 beside its main city at level 1 (the city's level picks the
// alchemy's rows), with the layout above.
inline AlchemyInfo* prepareAlchemy(const support::TempDir& dir, int32_t owner) {
    // Only the owner and level of the alchemy are set below; its other fields keep what the
    // singleton already held. The returned pointer is that singleton, so the caller must not
    // delete it.
    S_BuildingInfo city;
    city.buildId = 1;
    city.level = 1;
    BuildingListInfo::getInstance()->takeList(owner, 1, {city});
    AlchemyInfo* alchemy = AlchemyInfo::getInstance();
    alchemy->ownerId = owner;
    alchemy->level = 1;
    useAlchemyLayout(dir);
    return alchemy;
}

}  // namespace economytest
