/*
 * Shows the result of a battle as a panel read from a layout, with the spoils or the outcome for a
 * mine, and buttons that replay, close or lead elsewhere. Loading comes first: it binds the nodes
 * and handlers by name, and the show methods then fill or hide children of nodeReized by position,
 * so the order of those children in the layout matters. The buttons hand over to BattleOverLayer
 * or Battle, passing m_sceneBuilt along where the playback has to be found.
 */
#include "System/Battle/BattleStatistics.h"

#include <cstdio>

#include "Config/CityTables.h"
#include "Config/SkillTables.h"
#include "Platform/FloatingTip.h"
#include "Platform/MemberTable.h"
#include "Platform/PlatformServices.h"
#include "Platform/SelectorTable.h"
#include "System/Battle/Battle.h"
#include "System/Battle/BattleOverLayer.h"
#include "System/Battle/BattleScene.h"
#include "System/Player/Player.h"
#include "engine/Director.h"
#include "engine/Sprite.h"
#include "engine/TextLabel.h"
#include "engine/Texture.h"

namespace {
constexpr const char* kLayoutFile = "account.ccbi";
constexpr const char* kClassName = "BattleStatistics";

class BattleStatisticsLoader : public engine::NodeLoaderFor<BattleStatistics> {};

// The text goes through localizedString first. A null node or one that is not a TextLabel is
// skipped.
void setText(engine::Node* label, const std::string& text) {
    if (auto* l = dynamic_cast<engine::TextLabel*>(label)) l->setString(PlatformServices::localizedString(text));
}

// Tips hang on the running scene's first child; the fallback serves when no scene runs or it has
// no children.
engine::Node* tipHost(engine::Node* fallback) {
    engine::Scene* running = engine::Director::getInstance()->getRunningScene();
    return running && running->childrenCount() > 0 ? running->childAt(0) : fallback;
}
}  // namespace

BattleStatistics* BattleStatistics::create() { return engine::createAutoreleased<BattleStatistics>(); }

BattleStatistics* BattleStatistics::layer() {
    // The loader has to be registered before the read, because the reader creates the panel from
    // its class name.
    engine::LoaderLibrary::shared()->registerLoader(kClassName, std::make_shared<BattleStatisticsLoader>());
    return dynamic_cast<BattleStatistics*>(engine::LayoutReader::read(kLayoutFile));
}

engine::Scene* BattleStatistics::scene() {
    BattleStatistics* panel = layer();
    if (!panel) return nullptr;
    // Set only after layer() returns, since layoutDidLoad clears the flag.
    panel->m_sceneBuilt = true;
    engine::Scene* scene = engine::Scene::create();
    scene->addChild(panel);
    return scene;
}

namespace {

const S_Member<BattleStatistics> kMembers[] = {
    MEMBERS(BattleStatistics, nodeReized)
    OPTIONAL_MEMBERS(BattleStatistics, nodeStars, ttfLossOwn, ttfLossEnemy, ttfDeadOwn, ttfDeadEnemy, ttfRewardPres,
        ttfRewardType, ttfLossOwn2, ttfLossEnemy2, ttfDeadOwn2, ttfDeadEnemy2, btnFormation, btnTraining, btnResearch,
        btnForge, btnSkill, typeIcon)
};

}  // namespace

bool BattleStatistics::bindMember(const std::string& name, engine::Node* node) {
    return memberFrom(this, kMembers, name, node);
}

engine::ControlHandler BattleStatistics::resolveSelector(const std::string& name) {
    return selectorFrom(this, name, {SELECTORS(BattleStatistics, onReplay, onReplay2, onConfirm, onConfirm2,
        onFormation, onTraining, onResearch, onForge, onSkill)});
}

void BattleStatistics::layoutDidLoad(engine::Node*, engine::LayoutReader*) {
    // A second call must stop here, or it would clear m_sceneBuilt after scene() had set it.
    if (m_didLoad) return;
    m_didLoad = true;
    reportMissingMembers(this, kMembers, "BattleStatistics");
    m_sceneBuilt = false;  // the panel shows nothing of the battle by itself
}

engine::Node* BattleStatistics::part(int index) {
    // The cast also rejects negative indices: -1 becomes the largest size_t and fails the bound,
    // so the result is null.
    return nodeReized && static_cast<size_t>(index) < nodeReized->childrenCount()
               ? nodeReized->childAt(static_cast<size_t>(index))
               : nullptr;
}

void BattleStatistics::hideParts(std::initializer_list<int> indices) {
    for (int i : indices)
        if (engine::Node* n = part(i)) n->setVisible(false);
}

void BattleStatistics::showCount(int index, int value) {
    // Counts of 0 and 1 leave the label as it is; a value of 2 writes "2" and makes it visible.
    if (value < 2) return;
    engine::Node* label = part(kFirstCount + index);
    if (!label) return;
    char text[16];
    std::snprintf(text, sizeof text, "%i", value);
    setText(label, text);
    label->setVisible(true);
}

// Fills the panel from the last result in BattleLBInfo. Kinds 1 to 3 are a book piece: kind 2, for
// instance, hides children 1, 2, 4 and 5, takes the picture from book->body and captions it with
// letter B. Any other nonzero kind hides 0, 3 and the caption instead, and zero hides all seven. A
// building id is handled separately, so its tip can appear with any of these.
void BattleStatistics::showSpoils(int mode) {
    const S_AgainstRes& res = BattleLBInfo::getInstance()->againstRes;
    if (res.pieceKind >= 1 && res.pieceKind <= 3) {
        hideParts({1, 2, 4, 5});
        if (engine::Node* caption = part(kCaption)) caption->setVisible(true);
        ConfigSkillBooks* books = ConfigSkillBooks::getInstance();
        const BooksItem* book = books ? books->getItem(res.skillBookId) : nullptr;
        const std::string piece = !book ? std::string()
                                  : res.pieceKind == 1 ? book->head
                                  : res.pieceKind == 2 ? book->body
                                                       : book->foot;
        // With no book, an empty path or an image that fails to load, the picture keeps the
        // texture it already has.
        if (auto* picture = dynamic_cast<engine::Sprite*>(part(3)))
            if (engine::Texture* texture = piece.empty() ? nullptr : engine::TextureCache::getInstance()->addImage(piece))
                picture->setTexture(texture);
        static const char* const kLetters[] = {"A", "B", "C"};
        char text[256];
        // pieceKind is known to be 1 to 3 here, so subtracting 1 stays inside kLetters.
        std::snprintf(text, sizeof text, "%s 残卷%s x1", book ? book->type.c_str() : "", kLetters[res.pieceKind - 1]);
        setText(part(kCaption), text);
    } else if (res.pieceKind != 0) {
        hideParts({0, 3, kCaption});
    } else {
        hideParts({0, 1, 2, 3, 4, 5, kCaption});
    }
    if (res.buildingId == 0) return;
    ConfigArchitecture* arch = ConfigArchitecture::getInstance();
    const std::string name = arch ? arch->getName(res.buildingId) : std::string();
    char text[256];
    // Mode 1 gives the green tip for a building gained; every other mode gives the red one for a
    // building lost.
    if (mode == 1) {
        std::snprintf(text, sizeof text, "您成功占领了该玩家的 %s", name.c_str());
        FloatingTip::flyTip(tipHost(this), text, engine::Color3B{0, 255, 0}, 18.f);
    } else {
        std::snprintf(text, sizeof text, "您的 %s 被侵占了", name.c_str());
        FloatingTip::flyTip(tipHost(this), text, engine::Color3B{255, 0, 0}, 18.f);
    }
}

void BattleStatistics::showMineResult(int mode, int newOwnerId) {
    hideParts({0, 1, 2, 3, 4, 5, kCaption});
    // The tip needs both a mode of at least 1 and the local player as the new owner; otherwise the
    // parts are just hidden.
    if (mode >= 1 && newOwnerId == Player::getInstance()->playerId)
        FloatingTip::flyTip(tipHost(this), "您成功占领了该矿场", engine::Color3B{0, 255, 0}, 18.f);
}

void BattleStatistics::showShortcuts() {
    BattleOverLayer::layOut(BattleOverLayer::offered(btnFormation, true, btnSkill, btnForge, btnTraining, btnResearch),
                            75.f);
}

void BattleStatistics::onReplay(engine::Object*, unsigned) { BattleOverLayer::replay(this, m_sceneBuilt); }
void BattleStatistics::onReplay2(engine::Object*, unsigned) { BattleOverLayer::replay(this, m_sceneBuilt); }

void BattleStatistics::onConfirm(engine::Object*, unsigned) {
    // The playback is looked up and cleaned up before the state change, while the panel is still
    // in place. If none is found, the battle simply closes.
    if (BattleScene* playback = BattleOverLayer::playbackOf(this, m_sceneBuilt)) playback->cleanup();
    Battle::getInstance()->changeState(kBattleStateClose, nullptr);
}
void BattleStatistics::onConfirm2(engine::Object* sender, unsigned event) { onConfirm(sender, event); }

// The shortcuts differ only in the number passed to leaveTo. Unlike onConfirm, they neither clean
// up the playback nor change the battle state here themselves.
void BattleStatistics::onFormation(engine::Object*, unsigned) { BattleOverLayer::leaveTo(77777, false, false); }
void BattleStatistics::onTraining(engine::Object*, unsigned) { BattleOverLayer::leaveTo(119, false, false); }
void BattleStatistics::onResearch(engine::Object*, unsigned) { BattleOverLayer::leaveTo(120, false, false); }
void BattleStatistics::onForge(engine::Object*, unsigned) { BattleOverLayer::leaveTo(117, false, false); }
void BattleStatistics::onSkill(engine::Object*, unsigned) { BattleOverLayer::leaveTo(109, false, false); }
