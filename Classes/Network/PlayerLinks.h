#pragma once
// Installs the player model's links to the connection, the platform bridge and the screens that
// exist so far (Player::links()); the client side calls it once when it is created.
void installPlayerLinks();

struct S_PlayerLinks;
// The world-map, area and spirit-vein scenes and the area page reload (AppClientWorldMap.cpp).
void installWorldMapLinks(S_PlayerLinks& links);
