#pragma once
// The team-dungeon list: a grid of dungeon cells ("stage-sp.ccbi", read with the list as owner);
// a cell asks for its dungeon's lobby, which is part of this list's layout (tag 1081).
#include <string>

#include "Platform/PlatformLayer.h"
#include "Protocol/Dungeon/DungeonData.h"
#include "engine/LayoutReader.h"

namespace engine {
class ScrollView;
class TextLabel;
}  // namespace engine
class MFBDetail;

inline constexpr int kTagMFBList = 1080;

class MFBList : public PlatformLayer,
                public engine::MemberBinder,
                public engine::SelectorResolver,
                public engine::LoadListener {
public:
    static MFBList* create();
    static constexpr const char* kCellFile = "stage-sp.ccbi";
    static constexpr float kLoadingTimeout = 10.f;

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void initWithData(int first, int second, int count, const S_MFBLevelData* entries);

    void onLevel(engine::Object* sender, unsigned event);
    void onClose(engine::Object* sender, unsigned event);
    // With 0: the spinner goes at once and the list's touches stay off (the lobby takes them).
    void hideLoading(float elapsed) override;

    MFBDetail* getDetail() const;
    engine::Node* gridContainer() const;

    engine::ScrollView* svList = nullptr;
    engine::TextLabel* ttfCount = nullptr;
    engine::TextLabel* ttfAmount = nullptr;
    bool built = false;

private:
    bool m_didLoad = false;
};
