#pragma once
// The nation choice ("ChoiceCountry.ccbi", tag 1022): three nations, one selected; confirming
// chooses it, migrates to the map the panel was opened for and invests nothing there, in that order.
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"
#include "Protocol/Player/PlayerMessages.h"
#include "engine/LayoutReader.h"

namespace engine {
class TextLabel;
}

inline constexpr int kTagCountriesLayer = 1022;

class CountriesLayer : public PlatformLayer,
                       public engine::MemberBinder,
                       public engine::SelectorResolver,
                       public engine::LoadListener {
public:
    static constexpr const char* kLayoutFile = "ChoiceCountry.ccbi";
    static constexpr const char* kLoaderName = "CountriesLayer";
    static constexpr int kTouchPriority = 2;
    static constexpr int kNations = 3;

    static CountriesLayer* create();
    // The panel from its layout (a bare panel when the layout cannot be read).
    static CountriesLayer* layer();
    bool init() override;

    bool bindMember(const std::string& name, engine::Node* node) override;
    engine::ControlHandler resolveSelector(const std::string& name) override;
    void layoutDidLoad(engine::Node* node, engine::LayoutReader* reader) override;

    void registerWithTouchDispatcher() override;
    bool onTouchBegan(engine::Touch* touch) override;
    void onTouchEnded(engine::Touch* touch) override;

    // The nation list: entries for nations 1, 2, 3 in order; a third int of 1 marks the nation.
    void countryInfo(const std::vector<S_CountryEntry>& countries);
    void changeCountries(int nation);

    void onConfirm(engine::Object* sender, unsigned event);
    void onClose(engine::Object* sender, unsigned event);

    // Nation n's picture (tag 10 + n) and marker (tag 100 + n) in its node (tag n).
    engine::Node* picture(int nation);
    engine::Node* marker(int nation);

    engine::TextLabel* ttfCountriesName = nullptr;
    std::vector<S_CountryEntry> countries;
    int updateCount = 0;
    int mapId = 0;
    int selected = 0;
    bool ownScene = false;

private:
    bool m_didLoad = false;
};
