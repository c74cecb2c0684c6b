/*
 * Drops the engine's process-wide service instances one after another, so that the next test does
 * not inherit what they hold.
 */
#include "Services.h"

#include "engine/AudioPlayer.h"
#include "engine/CredentialStore.h"
#include "engine/HttpClient.h"
#include "engine/Settings.h"

namespace support {

void resetServices() {
    engine::HttpClient::destroyInstance();
    engine::HttpClient::resetResponseDataByte();
    engine::AudioPlayer::destroyInstance();
    engine::Settings::destroyInstance();
    engine::CredentialStore::destroyInstance();
}

}  // namespace support
