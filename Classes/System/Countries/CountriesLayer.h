#pragma once
// The country panel.
//
// First form: the type, tag and operations the response handlers use; the layout and the panel's
// behaviour come with the panel's own work.
#include <vector>

#include "Platform/PlatformLayer.h"
#include "Protocol/Player/PlayerMessages.h"

inline constexpr int kTagCountriesLayer = 1022;

class CountriesLayer : public PlatformLayer {
public:
    static CountriesLayer* layer();
    // The country list: three figures per country.
    void countryInfo(const std::vector<S_CountryEntry>& countries);
    std::vector<S_CountryEntry> countries;
    int updateCount = 0;
};
