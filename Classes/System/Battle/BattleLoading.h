#pragma once
// The scene between a battle record and its playback (game state 9). A 0.01 s timer walks a staged
// counter: preparation (stage row, packaged background and actor archives unpacked, the files the
// battle needs collected), missing files fetched through the resource downloader, then one stage
// per fighter and one for the story's actors loading animation descriptions; past 130 it asks for
// the playback scene. Every failure ends the battle through the close state or goes home.
//
//   cap 5 -> 10 -> (20 while downloading) -> 25 -> 135; the counter follows 5 a tick.
#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include "Platform/HttpDownload.h"
#include "Protocol/Battle/BattleData.h"
#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"
#include "engine/Scene.h"

class BattleLoading : public PlatformLayer,
                      public engine::MemberBinder,
                      public engine::SelectorResolver,
                      public engine::LoadListener,
                      public HttpDownloadDelegate {
public:
    static constexpr float kTickInterval = 0.01f;
    static constexpr float kTipInterval = 5.0f;
    static constexpr int kStallReports = 120;

    static BattleLoading* create();
    // Null when the layout cannot be read.
    static engine::Scene* scene();
    static BattleLoading* layer();
    ~BattleLoading() override;
    bool init() override;

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string&) override { return {}; }
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    virtual void updateLoading(float dt);
    virtual void showTips();
    virtual void updateTips(float dt);
    virtual void downloadResource(const std::string& base, const std::vector<std::string>& names);

    void updateDownloadProgress(int index, int count, int bytes) override;
    void onHttpDownloadFailure(const char* name, bool fatal) override;
    void onHttpDownloadSuccess() override;
    void onUnzipFile() override {}
    void onUnzipFileFinish() override {}

    virtual void onReadyFailure(float dt);
    virtual void returnToHometown(float dt);

    // The value up to which the counter may advance (one for the process).
    static int stageCap();
    uint16_t counter() const { return m_counter; }
    int stallCount() const { return m_stall; }
    int lastTip() const { return m_lastTip; }

    engine::Node* sprProgress = nullptr;
    engine::Node* ttfTip = nullptr;
    engine::Node* ttfDataByte = nullptr;
    engine::Node* ttfTips = nullptr;

    // The warrior ids of the spawn lines met walking the before, during and after chains of the
    // loaded story from the battle's start indices; each line once per chain.
    static std::vector<int32_t> storySpawnHeroes();

private:
    bool prepare();
    // Unpacks the actor's packaged archive when its description is missing and collects its
    // files. False when the loading has ended (storage refused, a name that is not plain).
    bool prepareActor(const std::string& resource);
    void loadFighter(const std::vector<S_BattleWarrior>& side, int count, int index);
    void loadDescription(const std::string& file);
    void collectMissing();
    void storageFailure();
    // A name that must not become a path ends the loading as a failed download does.
    void unsafeName(const std::string& name);
    void setText(engine::Node* label, const std::string& text);
    void showTip(int id);

    uint16_t m_counter = 0;
    int m_watchedIndex = 0;
    int m_watchedBytes = 0;
    int m_stall = 0;
    int m_lastTip = 0;
    bool m_didLoad = false;
    bool m_ended = false;
};
