// Loading the largest screen layout (about 45 members), a 300-frame animation description, and
// sprite-frame lookups.
#include <benchmark/benchmark.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "engine/Director.h"
#include "engine/FileUtils.h"
#include "engine/LayoutReader.h"
#include "engine/Log.h"
#include "engine/Object.h"
#include "engine/SpriteFrame.h"
#include "Extension/AnimatePacker/AnimatePacker.h"
#include "Platform/SpriteFrameHelpers.h"
#include "Platform/WidgetKinds.h"
#include "support/WidgetFixtures.h"

namespace {

// Puts files below writable/ in the temporary directory, while the benchmarks ask the engine for
// them by the bare name.
struct Files {
    support::TempDir dir;
    void write(const std::string& name, const std::string& data) { dir.write("writable/" + name, data); }
};

// Writes the test files on the first call and hands back the same object afterwards, so each
// benchmark can call it first and run alone. The object is not deleted, which keeps its
// directory's destructor from running under the benchmarks.
Files& files() {
    static Files* f = [] {
        engine::LogRecorder::setEcho(false);
        auto* f = new Files();
        f->write("sheet.png", support::pngBytes(1024, 1024));
        std::vector<support::FrameSpec> frames;
        for (int i = 0; i < 300; ++i) {
            char name[64];
            std::snprintf(name, sizeof name, "10009_attack_%04d.png", i);
            // Thirty-two frames of 32 pixels fill a row of the 1024-pixel sheet: frame 37 lies in
            // column 5 of row 1, at (160, 32). The 300 frames end in row 9, well inside the sheet.
            frames.push_back({name, engine::Rect(static_cast<float>(i % 32) * 32, static_cast<float>(i / 32) * 32, 32, 32),
                              false, {}, {}, {}});
        }
        f->write("10009_attack.plist", support::frameListXml("sheet.png", frames));
        support::AnimationSpec anim{"10009_attack", 0.05f, "", "", {}};
        for (const auto& fr : frames) anim.frames.push_back(fr.name);
        f->write("10009.xml", support::descriptionXml({"10009_attack.plist"}, {anim}));

        // A college-sized panel: 45 members of every widget kind, nested, with a scroll list.
        std::ostringstream x;
        x << "<layout version=\"1\"><layer class=\"Big\">";
        // Five kinds in turn give nine of each, and a pass names exactly one member: the outer
        // node of the nine-slice and the rows of the scroll list have none. BM_LoadLargestLayout
        // relies on that total of 45.
        for (int i = 0; i < 45; ++i) {
            switch (i % 5) {
                case 0:
                    x << "<button member=\"btn" << i << "\" selector=\"on" << i << "\" pos=\"" << i * 10
                      << ",100\" size=\"80,40\" sheet=\"10009_attack.plist\" background=\"10009_attack_0001.png\" title=\"t\"/>";
                    break;
                case 1:
                    x << "<label member=\"ttf" << i << "\" text=\"等级 " << i << "\" fontSize=\"20\" dimensions=\"120,24\"/>";
                    break;
                case 2:
                    x << "<sprite member=\"spr" << i << "\" frame=\"10009_attack_0002.png\" sheet=\"10009_attack.plist\"/>";
                    break;
                case 3:
                    x << "<node tag=\"" << i << "\"><nineSlice member=\"nine" << i
                      << "\" frame=\"10009_attack_0003.png\" sheet=\"10009_attack.plist\" size=\"200,100\"/></node>";
                    break;
                default:
                    x << "<scrollView member=\"sv" << i << "\" viewSize=\"600,300\" direction=\"vertical\">"
                      << "<label text=\"row\"/><label text=\"row\"/></scrollView>";
                    break;
            }
        }
        x << "</layer></layout>";
        f->write("Build-college.ccbi", x.str());
        return f;
    }();
    return *f;
}

// Plays the part of a screen class: it accepts every member and counts it, and answers any
// selector with a handler that does nothing, so the benchmark times reading and binding alone.
class Big : public engine::Layer, public engine::MemberBinder, public engine::SelectorResolver {
public:
    static Big* create() { return engine::createAutoreleased<Big>(); }
    int bound = 0;
    bool bindMember(const std::string&, engine::Node*) override { return ++bound, true; }
    engine::ControlHandler resolveSelector(const std::string&) override {
        return [](engine::Object*, unsigned) {};
    }
};

void BM_LoadLargestLayout(benchmark::State& state) {
    files();
    installWidgetKindFactories();
    engine::LoaderLibrary::shared()->registerLoader<Big>("Big");
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("10009_attack.plist");
    for (auto _ : state) {
        engine::Node* n = engine::LayoutReader::read("Build-college.ccbi");
        // The cast holds because the layout's root names the class Big, registered above. Each
        // load makes a new Big, so bound starts from 0 every time.
        if (!n || static_cast<Big*>(n)->bound != 45) state.SkipWithError("layout did not load");
        // Frees the autoreleased tree within the timed part; without it the trees of all
        // iterations would pile up.
        engine::AutoreleasePool::drainAll();
    }
}
BENCHMARK(BM_LoadLargestLayout)->Unit(benchmark::kMicrosecond);

void BM_Load300FrameDescription(benchmark::State& state) {
    files();
    AnimatePacker* packer = AnimatePacker::getInstance();
    for (auto _ : state) {
        packer->loadAnimations("10009.xml");
        // Undone off the clock, so that the next pass has the animations to load again. The order
        // matters: animations and pool let go of their references before textures without users
        // are dropped.
        state.PauseTiming();
        packer->freeAnimations("10009.xml");
        engine::AutoreleasePool::drainAll();
        engine::TextureCache::getInstance()->removeUnusedTextures();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_Load300FrameDescription)->Unit(benchmark::kMicrosecond);

void BM_FrameLookup(benchmark::State& state) {
    files();
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("10009_attack.plist");
    int i = 0;
    char name[64];
    for (auto _ : state) {
        // The names go round all 300 frames, and formatting them is part of the time measured.
        std::snprintf(name, sizeof name, "10009_attack_%04d.png", i++ % 300);
        benchmark::DoNotOptimize(SpriteFrameHelpers::spriteFrameByName(name, "10009_attack.plist"));
    }
}
BENCHMARK(BM_FrameLookup);

}  // namespace

BENCHMARK_MAIN();
