// Animation descriptions of any content, through the whole reader: sheets, frames, fallbacks and
// the deletion rule stay inside the fuzzer's writable directory.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/AnimationCache.h"
#include "engine/FileUtils.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/SpriteFrame.h"
#include "Extension/AnimatePacker/AnimatePacker.h"
#include "Platform/PlatformServices.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static std::string dir = fuzzWritableDirectory();
    static AnimatePacker* packer = [] {
        AnimatePacker* p = AnimatePacker::getInstance();
        p->setHeroPreviewSource([](int id, std::string& picture, std::string& sheet) {
            if (id % 2) return false;
            picture = "pre.png";
            sheet = "pre.plist";
            return true;
        });
        // A weak device (memory level 2), so the memory filter is fuzzed too.
        PlatformServices::setDeviceType(8);
        return p;
    }();
    std::string xml(reinterpret_cast<const char*>(data), size);
    // The SAX reader alone, then the whole description reader on a file.
    AnimateSaxDelegator delegator;
    engine::SaxParser::parseData(xml.data(), xml.size(), &delegator);
    engine::FileUtils::getInstance()->writeFile(dir + "fuzz.xml", xml);
    packer->loadAnimations("fuzz.xml", size % 2 == 0);
    packer->freeAnimations("fuzz.xml");
    packer->freeAnimations("10002.xml");
    engine::AutoreleasePool::drainAll();
    engine::LogRecorder::clear();
    return 0;
}
