#pragma once
// The platform's double-size art switched for a scope, and off again at its end.
#include "Config/ConfigTable.h"

namespace support {

class RetinaResources {
public:
    explicit RetinaResources(bool on) { configrules::setResourceRetina(on); }
    ~RetinaResources() { configrules::setResourceRetina(false); }
    RetinaResources(const RetinaResources&) = delete;
    RetinaResources& operator=(const RetinaResources&) = delete;
};

}  // namespace support
