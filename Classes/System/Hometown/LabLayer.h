#pragma once
// The laboratory panel.
//
// First form: the type and the refreshes the response handlers call; the layout and the panel's
// behaviour come with the panel's own work.
#include <string>
#include <vector>

#include "Platform/PlatformLayer.h"

class LabLayer : public PlatformLayer {
public:
    static LabLayer* layer();
    void upDateInfo(int flag);
    void setResInfo();
    // Refreshes so far, in call order.
    std::vector<std::string> refreshes;
};
