#pragma once
// The mail compose form: to the player of the world map's info pop-up, or, opened from the alliance
// panel, to the whole own alliance. Both openers add it under kTagSendEmailLayer.
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"

class EditBoxAdditions;

inline constexpr int kTagSendEmailLayer = 1057;

class SendEmailLayer : public PlatformLayer,
                       public engine::MemberBinder,
                       public engine::SelectorResolver,
                       public engine::LoadListener {
public:
    static constexpr int kTitleLength = 30;
    static constexpr int kContentLength = 500;

    static SendEmailLayer* create();
    static SendEmailLayer* layer();

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void onSendEmail(engine::Object*, unsigned);
    void onClose(engine::Object*, unsigned);

    EditBoxAdditions* titleBox() const { return m_title; }
    EditBoxAdditions* contentBox() const { return m_content; }

    int receiverId = 0;
    // Set when the form runs as a scene of its own: closing gives touch back two levels up.
    bool ownScene = false;
    engine::Node* sprTitle = nullptr;
    engine::Node* sprContent = nullptr;

private:
    bool m_didLoad = false;
    EditBoxAdditions* m_title = nullptr;
    EditBoxAdditions* m_content = nullptr;
};
