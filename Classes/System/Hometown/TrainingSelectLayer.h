#pragma once
// The training mode chooser over the training ground: the normal modes 1 to 5 (3 to 5 opened for
// gold) and the special modes 1 and 2, one row each.
#include <string>

#include "System/Hometown/BuildingPanel.h"

class TrainingInfo;

inline constexpr int kTagTrainingSelectLayer = 1043;

// One mode's row.
class TrainModeLayer : public PlatformLayer, public engine::MemberBinder {
public:
    static TrainModeLayer* create();
    bool bindMember(const std::string& name, engine::Node* node) override;

    void setLabelValue(const std::string& name, int hours, int cost, int exp, const std::string& openText);
    void setSpecialValue(const std::string& name, int cost, int exp);
    // Removes the open button: the mode is usable.
    void changeState();
    void setSprTexture(bool selected);
    void setCostIcon();

    engine::Node *ttfMode = nullptr, *ttfTime = nullptr, *ttfcost = nullptr, *ttfexp = nullptr, *btnOpen = nullptr,
                 *sprSelected = nullptr, *sprCost = nullptr;
};

class TrainingSelectLayer : public BuildingPanel {
public:
    static constexpr float kPitch = 296.f;

    static TrainingSelectLayer* create();
    static TrainingSelectLayer* layer();
    TrainingSelectLayer();
    ~TrainingSelectLayer() override;

    void setNormolSv();
    void setSpecialSv();
    void onConfirm();
    void onConfirm2();
    void onCancel();
    void onCancel2();
    void OpenSuccessed();

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // The first of `rows` centres at `pitch` around the middle of a window `width` wide; when it would
    // fall left of 0 the line shifts right by that much (and by half a row's width more for an odd count).
    static float firstCentre(int rows, float pitch, float width, float rowWidth);

    int pendingOpenMode = 0;
    int chosenNormal = 1;
    int chosenSpecial = 1;
    TrainingInfo* model = nullptr;
    engine::Node *svNormal = nullptr, *svSpecial = nullptr;

protected:
    std::vector<Member> members() override;
    std::vector<std::pair<const char*, Selector>> selectors() override;
    void setUp() override;

private:
    TrainModeLayer* getTrainItem(int mode);
    TrainModeLayer* setSpecialItem(int kind);
    TrainModeLayer* row(engine::Node* list, int tag);
    void setListItemBtn(engine::Node* list, bool normal, engine::Touch* touch);
    void setListOpenBtn(engine::Touch* touch);
    void close(bool storeNormal, bool storeSpecial);
};
