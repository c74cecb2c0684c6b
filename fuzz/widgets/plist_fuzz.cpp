// Property lists of any content: null or a value tree, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/PropertyList.h"
#include "engine/SpriteFrame.h"
#include "engine/Texture.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = (fuzzWritableDirectory(), true);
    (void)ready;
    std::string xml(reinterpret_cast<const char*>(data), size);
    engine::PropertyList::parse(xml, "fuzz.plist");
    engine::AutoreleasePool::drainAll();
    engine::LogRecorder::clear();
    return 0;
}
