#pragma once
// The home loading scene (game state 6): a short screen between the login road and the home city.
// A counter grows each frame; it can fetch resource packages through the downloader meanwhile, and
// once the counter is full and the player model has reached the home-city state it hands over to
// the scene the tutorial progress selects.
//
//   counter 0 -> +5 per frame; at exactly 10 it jumps to 100 (no downloads: full in two frames)
//   50..79 holds while a download runs; success or failure continues from 80.
#include <cstdint>
#include <string>
#include <vector>

#include "Platform/HttpDownload.h"
#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"
#include "engine/Scene.h"

class LoadingScene : public PlatformLayer,
                     public engine::MemberBinder,
                     public engine::LoadListener,
                     public HttpDownloadDelegate {
public:
    static LoadingScene* create();
    static engine::Scene* scene();
    static LoadingScene* layer();
    ~LoadingScene() override;
    bool init() override;

    bool bindMember(const std::string& name, engine::Node* node) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void step(float dt);
    void downloadResource(const std::string& base, const std::vector<std::string>& names);
    void checkResource(float dt);
    void onReadyFailure(float dt);

    void updateDownloadProgress(int index, int count, int bytes) override;
    void onHttpDownloadFailure(const char* path, bool flag) override;
    void onHttpDownloadSuccess() override;
    void onUnzipFile() override {}
    void onUnzipFileFinish() override {}

    uint16_t progress() const { return m_progress; }

    engine::Node* sprProgress = nullptr;
    engine::Node* ttfTip = nullptr;
    engine::Node* ttfDataByte = nullptr;

private:
    void setText(engine::Node* label, const std::string& text);
    uint16_t m_progress = 0;
    bool m_didLoad = false;
    bool m_handedOver = false;
};
