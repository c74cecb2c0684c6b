#pragma once
// Back to fresh platform services between tests: the HTTP client destroyed (its waiting requests
// dropped), the audio player's state and record gone, the settings and credential stores to be
// read again from their files at the next use, the received-bytes count 0. Completions already in
// the main-thread queue stay there: empty the queue afterwards if they must not run.
namespace support {

void resetServices();

}  // namespace support
