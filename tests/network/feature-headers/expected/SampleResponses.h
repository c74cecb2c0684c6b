#pragma once
// Made by the build from SampleResponses.cc: its member definitions, declared. Edit them there.

#include <string>

class PacketAlpha;
class PacketBeta;
namespace engine {
class Node;
}

class SampleResponses {
public:
    virtual void onAlphaResponse(PacketAlpha* m);
    virtual void onBetaResponse(PacketBeta*);
    virtual void onAlphaWithLayerResponse(PacketAlpha* message, engine::Node* layer);
    virtual void onCountResponse(int count, unsigned int total, const std::string& name);

protected:
    virtual ~SampleResponses() = default;
};
