#include "System/Countries/CountriesLayer.h"

CountriesLayer* CountriesLayer::layer() { return engine::createAutoreleased<CountriesLayer>(); }
void CountriesLayer::countryInfo(const std::vector<S_CountryEntry>& list) {
    countries = list;
    ++updateCount;
}
