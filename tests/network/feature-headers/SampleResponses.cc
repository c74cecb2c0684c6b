// A feature's handler file as the generator reads it (tests/network/feature_headers_test.py): its
// header is declared from these definitions, then this file is compiled against that header.
#include "SampleResponses.h"

class PacketAlpha {
public:
    int value = 0;
};
class PacketBeta {};
namespace engine {
class Node {};
}

namespace {

// Not a member: helpers stay out of the header, and so do the calls below.
int twice(int v) { return v * 2; }

}  // namespace

// void SampleResponses::onInComment(PacketGhost* message) {
/* void SampleResponses::onInBlock(PacketGhost* message) { */
void SampleResponses::onAlphaResponse(PacketAlpha* m) { m->value = twice(m->value); }

void SampleResponses::onBetaResponse(PacketBeta*) {}

void SampleResponses::onAlphaWithLayerResponse(PacketAlpha* message,
                                               engine::Node* layer)
{
    const char* text = "void SampleResponses::onInString(PacketGhost* m) {";
    if (layer && text) message->value = 1;
}

void SampleResponses::onCountResponse(int count, unsigned int total, const std::string& name) {
    (void)count, (void)total, (void)name;
}
