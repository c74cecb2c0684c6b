#pragma once
// Installs the player model's links to the connection, the platform bridge and the screens that
// exist so far (Player::links()); the client side calls it once when it is created.
void installPlayerLinks();
