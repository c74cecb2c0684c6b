// Layout documents of any content: null or a tree, never a crash.
#include <cstddef>
#include <cstdint>
#include <string>

#include "FuzzSupport.h"
#include "engine/LayoutReader.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "Platform/WidgetKinds.h"

namespace {

// Node class that inputs can name as "Owner". It takes the binder, resolver and load-listener
// roles itself, so one document can reach both outcomes of binding and of selector lookup.
class Owner : public engine::Layer, public engine::MemberBinder, public engine::SelectorResolver,
              public engine::LoadListener {
public:
    static Owner* create() { return engine::createAutoreleased<Owner>(); }
    // Decided by the name's length alone, so an input repeats exactly: "b" (1) is refused, "ab"
    // (2) and an empty name are accepted.
    bool bindMember(const std::string& name, engine::Node*) override { return name.size() % 2 == 0; }
    engine::ControlHandler resolveSelector(const std::string& name) override {
        if (name.empty()) return nullptr;
        return [](engine::Object*, unsigned) {};
    }
    void layoutDidLoad(engine::Node*, engine::LayoutReader*) override {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static bool ready = [] {
        // Must come first: it sets the writable path and yields the directory both sub-files are
        // written to.
        std::string dir = fuzzWritableDirectory();
        installWidgetKindFactories();
        engine::LoaderLibrary::shared()->registerLoader<Owner>("Owner");
        // A sub-file the inputs may include (and one that includes itself).
        engine::FileUtils::getInstance()->writeFile(
            dir + "row.ccbi", "<layout version=\"1\"><node class=\"Owner\"><button member=\"b\" selector=\"s\"/></node></layout>");
        engine::FileUtils::getInstance()->writeFile(
            dir + "loop.ccbi", "<layout version=\"1\"><node><subFile file=\"loop.ccbi\"/></node></layout>");
        return true;
    }();
    (void)ready;
    std::string xml(reinterpret_cast<const char*>(data), size);
    engine::Node* n = engine::LayoutReader::readFromData(xml, "fuzz.ccbi");
    (void)n;
    // Owner nodes are created autoreleased, so n must not be used past this drain; without it they
    // would pile up from run to run.
    engine::AutoreleasePool::drainAll();
    engine::LogRecorder::clear();
    return 0;
}
