/*
 * Switches between five prebuilt child nodes whose tags equal their kinds. Loading hides them all,
 * and viewTipsNode then hides the node recorded in m_kind before it shows and records the next.
 * The rank data is written into its node first and shown last through that same switch.
 */
#include "Common/TipsRewardLayer.h"

#include <cstdio>

#include "Platform/HttpDownload.h"
#include "Platform/LabelEffects.h"
#include "Platform/SelectorTable.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "engine/Texture.h"

TipsRewardLayer* TipsRewardLayer::layer() {
    // The file's root names the unlock panel's class: this panel reads it under its own loader and
    // leaves the unlock panel's registration alone.
    engine::LoaderLibrary::shared()->registerLoader<TipsRewardLayer>(kLoaderName);
    return dynamic_cast<TipsRewardLayer*>(engine::LayoutReader::readAs(kLayoutFile, kLoaderName));
}

engine::ControlHandler TipsRewardLayer::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(TipsRewardLayer, onIgnore, onGoTo)});
}

void TipsRewardLayer::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    for (int k = 0; k <= 4; ++k)
        if (engine::Node* n = getChildByTag(k)) n->setVisible(false);
}

void TipsRewardLayer::viewTipsNode(int kind) {
    // m_kind starts at -1, so the first call has nothing to hide.
    if (m_kind >= 0 && m_kind <= 4)
        if (engine::Node* previous = getChildByTag(m_kind)) previous->setVisible(false);
    // A kind out of range still hides the previous node, but m_kind keeps its old value.
    if (kind < 0 || kind > 4) return;
    m_kind = kind;
    if (engine::Node* node = getChildByTag(kind)) node->setVisible(true);
}

// Inside the node, tag 0 is the picture, 1 the name, and 2 and 3 the figures a and b. A missing
// node ends the call before the visible kind changes.
void TipsRewardLayer::setNodeTipRewardRankData(int kind, const std::string& picture, const std::string& name,
                                               const engine::Color3B& colour, int a, int b) {
    engine::Node* node = getChildByTag(kind);
    if (!node) return;
    HttpDownload::showPicture(dynamic_cast<engine::Sprite*>(node->getChildByTag(0)), picture);
    if (auto* label = dynamic_cast<engine::TextLabel*>(node->getChildByTag(1))) {
        label->setString(name);
        label->setColor(colour);
        if (auto* effects = dynamic_cast<LabelEffects*>(label)) effects->setShadow(true);
    }
    // The longest int, -2147483648, needs 11 characters and the terminator, which fits in 16.
    char text[16];
    std::snprintf(text, sizeof text, "%i", a);
    if (auto* label = dynamic_cast<engine::TextLabel*>(node->getChildByTag(2))) label->setString(text);
    std::snprintf(text, sizeof text, "%i", b);
    if (auto* label = dynamic_cast<engine::TextLabel*>(node->getChildByTag(3))) label->setString(text);
    viewTipsNode(kind);
}
