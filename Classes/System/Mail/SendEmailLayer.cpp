/*
 * Runs the form for writing a mail, either to one player or to the whole alliance. Where the form
 * hangs decides which: directly under the alliance panel it writes to the alliance, elsewhere to
 * receiverId. The edit boxes are made once the layout has bound its sprites; sending checks them,
 * issues the request and ends in onClose, which hands touches back to what the form covered.
 */
#include "System/Mail/SendEmailLayer.h"

#include "Common/Tips.h"
#include "Network/AppServerMail.h"
#include "Network/ResponseHelpers.h"
#include "Platform/EditBoxAdditions.h"
#include "Platform/FloatingTip.h"
#include "Platform/MemberTable.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "Platform/TouchSwitch.h"
#include "System/League/LeagueLayer.h"
#include "engine/NineSliceSprite.h"

namespace {

constexpr const char* kLayoutFile = "Email2.ccbi";
constexpr const char* kLoaderName = "SendEmailLayer";

// The result is null when the sprite is missing or has no parent; the form then treats that field
// as empty.
EditBoxAdditions* boxOver(engine::Node* sprite, int maxLength) {
    if (!sprite || !sprite->getParent()) return nullptr;
    EditBoxAdditions* box = EditBoxAdditions::create(sprite->getContentSize(), engine::NineSliceSprite::create("nil.png"));
    if (!box) return nullptr;
    box->setPosition(sprite->getPosition());
    box->setMaxLength(maxLength);
    box->setInputFlag(4);
    box->setFontSize(PlatformServices::resourceRetina() ? 12.f : 24.f);
    sprite->getParent()->addChild(box);
    return box;
}

// Looked up by tag at each use instead of being stored, so a pop-up closed in the meantime gives
// null and not a stale pointer.
Tips* openTips() {
    engine::Node* layer = response::runningLayer();
    return layer ? dynamic_cast<Tips*>(layer->getChildByTag(kTagTips)) : nullptr;
}

// The alliance panel the form was opened on, or null for a form to one player.
LeagueLayer* alliancePanelOf(engine::Node* form) {
    // Only the direct parent counts, and it must have both the tag and the type.
    engine::Node* parent = form->getParent();
    return parent && parent->getTag() == kTagLeagueLayer ? dynamic_cast<LeagueLayer*>(parent) : nullptr;
}

}  // namespace

SendEmailLayer* SendEmailLayer::create() { return engine::createAutoreleased<SendEmailLayer>(); }

SendEmailLayer* SendEmailLayer::layer() {
    engine::LoaderLibrary::shared()->registerLoader<SendEmailLayer>(kLoaderName);
    return dynamic_cast<SendEmailLayer*>(engine::LayoutReader::read(kLayoutFile));
}

namespace {

const S_Member<SendEmailLayer> kMembers[] = {
    MEMBERS(SendEmailLayer, sprTitle, sprContent)
};

}  // namespace

bool SendEmailLayer::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler SendEmailLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(SendEmailLayer, onSendEmail, onClose)});
}

void SendEmailLayer::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    // Boxes are added as new children, so a second pass would lay another pair over the first.
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "SendEmailLayer");
    m_title = boxOver(sprTitle, kTitleLength);
    m_content = boxOver(sprContent, kContentLength);
    if (m_content && sprContent) {
        m_content->setInputMode(0);
        m_content->setLabelDimensions(sprContent->getContentSize(), true);
    }
}

void SendEmailLayer::onSendEmail(engine::Object*, unsigned) {
    // An open pop-up's target replaces the receiver set earlier; without a pop-up receiverId stays
    // as it was.
    if (Tips* tips = openTips()) receiverId = tips->targetId;
    const std::string title = m_title ? m_title->getText() : std::string();
    const std::string content = m_content ? m_content->getText() : std::string();
    const float size = PlatformServices::resourceRetina() ? 20.f : 40.f;
    const engine::Color3B red{255, 0, 0};
    if (title.empty()) {
        FloatingTip::flyTip(response::runningLayer(), "邮件标题不能为空", red, size);
        return;
    }
    if (content.empty()) {
        FloatingTip::flyTip(response::runningLayer(), "邮件内容不能为空", red, size);
        return;
    }
    // Must be asked while the form still has its parent, hence before onClose.
    if (alliancePanelOf(this)) {
        MailRequests::get()->sendLeagueEmail(title, content);
    } else {
        MailRequests::get()->sendEmail(receiverId, title, content);
    }
    onClose(nullptr, 0);
}

void SendEmailLayer::onClose(engine::Object*, unsigned) {
    // The alliance's form gives the touches back to the alliance panel it covers, even when a city
    // pop-up is open on the screen too: that pop-up never lost them to this form.
    if (LeagueLayer* alliance = alliancePanelOf(this)) {
        TouchSwitch::setAcceptTouch(alliance, true, true);
    } else if (Tips* tips = openTips()) {
        TouchSwitch::setAcceptTouch(tips, true, true);
    } else {
        engine::Node* below = getParent();
        // With a scene of its own the form's parent is that scene, so the node to wake is one
        // level higher.
        if (ownScene && below) below = below->getParent();
        if (below) TouchSwitch::setAcceptTouch(below, true, true);
    }
    // Kept last: the parent is needed above, and removal may release the form.
    removeFromParent();
}
