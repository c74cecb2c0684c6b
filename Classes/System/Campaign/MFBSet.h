#pragma once
// The team dungeon's hero pick: before a team is created or joined, or when an invitation is
// accepted, the player picks the one hero who fights for them; confirming sends the create, join
// or accept request. Normally part of the lobby's layout (tag 1082); in invite mode it is created on
// its own by the invitation dialog and removes itself when it closes.
#include <string>

#include "Platform/PlatformLayer.h"
#include "engine/LayoutReader.h"

namespace engine {
class ScrollView;
}

inline constexpr int kTagMFBSet = 1082;

class MFBSet : public PlatformLayer,
               public engine::MemberBinder,
               public engine::SelectorResolver,
               public engine::LoadListener {
public:
    static MFBSet* create();
    static constexpr const char* kLayoutFile = "option-special1.ccbi";
    static constexpr const char* kCellFile = "option-special3.ccbi";
    static constexpr int kTouchPriority = 2;

    static MFBSet* layer();
    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    // Invite mode: the pick joins the team of the invitation instead of creating one.
    virtual void setInvite(bool invite, int dungeonId, int teamId);
    // Lists the player's heroes; those whose power is below the limit cannot be picked.
    virtual void updateWarrior(int powerLimit);

    void onConfirm(engine::Object* sender, unsigned event);
    // Null sender: closed by a reply, the lobby state is kept.
    void onClose(engine::Object* sender, unsigned event);

    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    engine::Node* cellContainer() const;

    engine::ScrollView* svList = nullptr;
    bool built = false;
    bool invite = false;
    int dungeonId = -1;  // the invitation's values
    int teamId = -1;
    int chosenIndex = -1;
    int chosenHeroId = -1;

private:
    bool m_didLoad = false;
};

// The layout reader's maker of the class.
using MFBSetLoader = engine::NodeLoaderFor<MFBSet>;
