/*
 * Drives the engine from test code through its one Director. Time passes in stepDt, the one place
 * here that calls mainLoop; step, advance and the scene switch in runScene lead to it. Touch
 * helpers turn design points into raw ones and hand them to the dispatcher at once, without
 * running a frame. Searches by predicate, tag, layout name or text share one depth-first walk and
 * return plain pointers into the live tree.
 */
#include "EngineHarness.h"

#include <cmath>

#include "engine/AudioPlayer.h"
#include "engine/Clock.h"
#include "engine/HttpClient.h"
#include "engine/Log.h"
#include "engine/MainQueue.h"

namespace harness {

using engine::Node;
using engine::Point;

void resetEngine() {
    engine::Director* d = engine::Director::getInstance();
    d->reset();
    // Cleared after the director's reset, so that whatever the reset posts or logs is dropped too.
    engine::MainQueue::clear();
    engine::LogRecorder::setEcho(false);
    engine::LogRecorder::clear();
    engine::Clock::set(kFixedClock);
    engine::Random::unlockSeed();
    engine::Random::seed(kFixedSeed);
    engine::Application::setCurrentLanguage(1);
}

void EngineTest::SetUp() {
    engine::HttpClient::destroyInstance();
    engine::AudioPlayer::destroyInstance();
    m_temp = std::make_unique<support::TempDir>();
    resetEngine();
}

// The engine is reset while the client and player still exist. The queue is cleared again after
// they go, in case their end posted something, and the temporary directory outlives them all.
void EngineTest::TearDown() {
    resetEngine();
    engine::HttpClient::destroyInstance();
    engine::AudioPlayer::destroyInstance();
    engine::MainQueue::clear();
    m_temp.reset();
}

engine::Director* director() { return engine::Director::getInstance(); }

engine::Scene* runningScene() { return director()->getRunningScene(); }

engine::Scene* runScene(Node* content) {
    engine::Scene* scene = engine::Scene::create();
    if (content) scene->addChild(content);
    // A pending scene counts as well: only with neither does the first scene start directly,
    // without a frame. Otherwise the step also moves timers on by one interval.
    if (!director()->getRunningScene() && !director()->getPendingScene()) {
        director()->runWithScene(scene);
    } else {
        director()->replaceScene(scene);
        step();
    }
    return scene;
}

void step(int frames) { stepDt(director()->getAnimationInterval(), frames); }

void stepDt(double dt, int frames) {
    for (int i = 0; i < frames; ++i) director()->mainLoop(dt);
}

// Rounds up: at an interval of 0.042, 0.6 s is 14.29 intervals, so 15 frames. The 1e-9 keeps a
// whole multiple, such as 0.42 s, from gaining a frame through rounding error.
int framesFor(double seconds) {
    if (seconds <= 0) return 0;
    return static_cast<int>(std::ceil(seconds / director()->getAnimationInterval() - 1e-9));
}

void advance(double seconds) { step(framesFor(seconds)); }

void setClock(double epochSeconds) { engine::Clock::set(epochSeconds); }

Point toRaw(const Point& design) { return director()->getView()->designToRaw(design); }

void touchDownRaw(int id, const Point& raw) { director()->getTouchDispatcher()->touchBegan(id, raw); }
void touchMoveRaw(int id, const Point& raw) { director()->getTouchDispatcher()->touchMoved(id, raw); }
void touchUpRaw(int id, const Point& raw) { director()->getTouchDispatcher()->touchEnded(id, raw); }
void touchCancelRaw(int id, const Point& raw) { director()->getTouchDispatcher()->touchCancelled(id, raw); }
void touchDown(int id, const Point& design) { touchDownRaw(id, toRaw(design)); }
void touchMove(int id, const Point& design) { touchMoveRaw(id, toRaw(design)); }
void touchUp(int id, const Point& design) { touchUpRaw(id, toRaw(design)); }
void touchCancel(int id, const Point& design) { touchCancelRaw(id, toRaw(design)); }

void tap(const Point& design, int id) {
    touchDown(id, design);
    touchUp(id, design);
}

// The centre is taken once, so a node that moves when pressed is still released at the old point.
void tap(Node* node, int id) {
    if (node) tap(worldCenter(node), id);
}

// From (0,0) to (100,0) in 4 steps moves to 25, 50, 75 and 100; the last move uses `to` itself,
// free of float error. With 0 steps there is no move.
void drag(const Point& from, const Point& to, int steps, int id) {
    touchDown(id, from);
    for (int i = 1; i <= steps; ++i) {
        float t = static_cast<float>(i) / static_cast<float>(steps);
        touchMove(id, i == steps ? to : from + (to - from) * t);
    }
    touchUp(id, to);
}

void pressBack() { director()->getKeypadDispatcher()->dispatchBack(); }

bool launch(engine::Application& app) { return app.didFinishLaunching(); }
void enterBackground(engine::Application& app) { app.didEnterBackground(); }
void enterForeground(engine::Application& app) { app.willEnterForeground(); }

Point worldCenter(Node* node) {
    const engine::Size& s = node->getContentSize();
    return node->convertToWorldSpace(Point(s.width / 2, s.height / 2));
}

// The first child with a tag wins, and there is no going back to a later one with the same tag. An
// empty path returns root.
Node* byTagPath(Node* root, std::initializer_list<int> tags) {
    Node* n = root;
    for (int tag : tags) {
        if (!n) return nullptr;
        Node* next = nullptr;
        for (Node* c : n->getChildren()) {
            if (c->getTag() == tag) {
                next = c;
                break;
            }
        }
        n = next;
    }
    return n;
}

namespace {
void walk(Node* n, const std::function<bool(Node*)>& match, std::vector<Node*>& out, bool firstOnly) {
    for (Node* c : n->getChildren()) {
        // Ends the outer levels once a deeper call has found the match.
        if (firstOnly && !out.empty()) return;
        if (match(c)) {
            out.push_back(c);
            if (firstOnly) return;
        }
        walk(c, match, out, firstOnly);
    }
}
}  // namespace

Node* findNode(Node* root, const std::function<bool(Node*)>& match) {
    if (!root) return nullptr;
    std::vector<Node*> out;
    walk(root, match, out, true);
    return out.empty() ? nullptr : out.front();
}

std::vector<Node*> findAll(Node* root, const std::function<bool(Node*)>& match) {
    std::vector<Node*> out;
    if (root) walk(root, match, out, false);
    return out;
}

Node* byDeepTag(Node* root, int tag) {
    return findNode(root, [tag](Node* n) { return n->getTag() == tag; });
}

Node* byLayoutName(Node* root, const std::string& name) {
    return findNode(root, [&name](Node* n) { return n->layoutName() == name; });
}

std::string textOf(Node* node) {
    std::string text;
    if (node && node->nodeText(text)) return text;
    return "";
}

Node* byText(Node* root, const std::string& text) {
    return findNode(root, [&text](Node* n) {
        std::string t;
        // A node without text never matches, not even an empty string, though textOf gives "" for
        // it.
        return n->nodeText(t) && t == text;
    });
}

bool visibleChain(Node* node) {
    for (Node* n = node; n; n = n->getParent())
        if (!n->isVisible()) return false;
    // Reached with a null node too, which counts as not visible.
    return node != nullptr;
}

}  // namespace harness
