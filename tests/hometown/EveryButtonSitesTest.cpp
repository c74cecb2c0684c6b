// Every button of the panels the home city's sites open, each pressed by touch where it is shown.
#include "EveryButton.h"
#include "System/Hometown/CityLayer.h"

namespace logintest {
namespace {

class EveryButtonOfTheSites : public EveryButtonTest, public ::testing::WithParamInterface<PanelButtons> {};

TEST_P(EveryButtonOfTheSites, EachShownButtonDoesWhatItsRowSays) { checkEveryButton(GetParam()); }

const PanelButtons kSiteRows[] = {
    {"CityHall", 118, nullptr, kTagCityLayer, "onClose",
     {{"onAvoid", 20106}, {"toLevyUI", 20103}, {.selector = "toStateUI", .shows = "3", .current = true}}},
};

INSTANTIATE_TEST_SUITE_P(Sites, EveryButtonOfTheSites, ::testing::ValuesIn(kSiteRows), rowName);

}  // namespace
}  // namespace logintest
