#pragma once
// Scene-graph node: tree, transform, per-node storage, timers and actions, drawing.
//
// Children are ordered stably by (z, arrival number); every add and reorder gives a new arrival
// number. The order is restored lazily, the first time it is needed.
//
// Transform of a point p in node space to the parent's space, with a = anchor × content size,
// S = diag(scaleX, scaleY) and R the clockwise rotation:
//     parent point = position + R·S·(p − a)                (ordinary nodes)
//     parent point = position + a + R·S·(p − a)            (nodes that ignore the anchor for
//                                                           position: scenes and layers)
// World space is the design space (960 × 640 points).
#include <functional>
#include <string>
#include <vector>

#include "engine/Geometry.h"
#include "engine/Object.h"
#include "engine/Scheduler.h"

namespace engine {

class Action;
class DrawRecorder;
class Touch;

inline constexpr int kTagInvalid = -1;

class Node : public Object {
public:
    static Node* create();
    Node();
    ~Node() override;
    virtual bool init() { return true; }

    // ---- tree
    virtual void addChild(Node* child);
    virtual void addChild(Node* child, int z);
    // A child that already has a parent raises the assertion box and is not added.
    virtual void addChild(Node* child, int z, int tag);
    virtual void removeChild(Node* child, bool cleanup = true);
    // First direct child with the tag.
    virtual void removeChildByTag(int tag, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void removeFromParent() { removeFromParentAndCleanup(true); }
    virtual void removeFromParentAndCleanup(bool cleanup);
    // Direct children only; tag -1 raises the assertion box and gives null.
    Node* getChildByTag(int tag);
    // New z and a new arrival number: the child becomes last among equal z.
    virtual void reorderChild(Node* child, int z);
    Node* childAt(size_t index);
    size_t childrenCount() const { return m_children.size(); }
    const std::vector<Node*>& getChildren();
    Node* getParent() const { return m_parent; }
    // Sorts the children now if an add or reorder left them unsorted.
    void sortAllChildren();

    // ---- properties
    int getTag() const { return m_tag; }
    virtual void setTag(int tag) { m_tag = tag; }
    int getZOrder() const { return m_z; }
    // Through the parent's reorderChild when there is one.
    virtual void setZOrder(int z);
    unsigned long arrivalNumber() const { return m_arrival; }

    const Point& getPosition() const { return m_position; }
    virtual void setPosition(const Point& p);
    void setPosition(float x, float y) { setPosition(Point(x, y)); }
    float getPositionX() const { return m_position.x; }
    float getPositionY() const { return m_position.y; }
    void setPositionX(float x) { setPosition(Point(x, m_position.y)); }
    void setPositionY(float y) { setPosition(Point(m_position.x, y)); }

    // Normalised (0..1 of the content size).
    const Point& getAnchorPoint() const { return m_anchor; }
    virtual void setAnchorPoint(const Point& anchor);
    // The anchor in points.
    Point getAnchorPointInPoints() const {
        return Point(m_anchor.x * m_contentSize.width, m_anchor.y * m_contentSize.height);
    }
    const Size& getContentSize() const { return m_contentSize; }
    virtual void setContentSize(const Size& size);

    float getScale() const { return m_scaleX; }  // x scale (equal to y after setScale)
    virtual void setScale(float s);
    float getScaleX() const { return m_scaleX; }
    virtual void setScaleX(float s);
    float getScaleY() const { return m_scaleY; }
    virtual void setScaleY(float s);
    // Degrees, clockwise.
    float getRotation() const { return m_rotation; }
    virtual void setRotation(float degrees);

    bool isVisible() const { return m_visible; }
    virtual void setVisible(bool visible) { m_visible = visible; }
    // Used by drawing kinds only; neither cascades to children.
    const Color3B& getColor() const { return m_color; }
    virtual void setColor(const Color3B& color) { m_color = color; }
    uint8_t getOpacity() const { return m_opacity; }
    virtual void setOpacity(uint8_t opacity) { m_opacity = opacity; }
    bool isFlipX() const { return m_flipX; }
    virtual void setFlipX(bool flip) { m_flipX = flip; }
    bool isFlipY() const { return m_flipY; }
    virtual void setFlipY(bool flip) { m_flipY = flip; }

    bool isIgnoreAnchorPointForPosition() const { return m_ignoreAnchor; }
    void ignoreAnchorPointForPosition(bool ignore);

    // ---- per-node storage
    Object* getUserObject() const { return m_userObject; }
    void setUserObject(Object* object);  // retained; the previous one released
    void* getUserData() const { return m_userData; }
    void setUserData(void* data) { m_userData = data; }
    // Stored only; true at creation.
    bool isAcceptTouch() const { return m_acceptTouch; }
    void setAcceptTouchFlag(bool accept) { m_acceptTouch = accept; }
    // The member name a layout file bound this node by ("" if none).
    const std::string& layoutName() const { return m_layoutName; }
    void setLayoutName(const std::string& name) { m_layoutName = name; }
    // Shown text for kinds that show text (labels, buttons); false for the rest. Used by queries.
    virtual bool nodeText(std::string& out) const {
        (void)out;
        return false;
    }

    // ---- life cycle: onEnter (node, then children in order) sets running and resumes the node's
    // timers and actions; onExit (children first) pauses them; cleanup (recursive) removes them.
    virtual void onEnter();
    virtual void onExit();
    virtual void cleanup();
    bool isRunning() const { return m_running; }

    // ---- timers (see Scheduler)
    template <class T>
    void schedule(void (T::*fn)(float), float interval = 0.f, unsigned repeat = kRepeatForever, float delay = 0.f) {
        scheduler()->schedule(static_cast<T*>(this), fn, interval, repeat, delay);
    }
    template <class T>
    void scheduleOnce(void (T::*fn)(float), float delay) {
        scheduler()->scheduleOnce(static_cast<T*>(this), fn, delay);
    }
    template <class T>
    void unschedule(void (T::*fn)(float)) {
        scheduler()->unschedule(static_cast<T*>(this), fn);
    }
    template <class T>
    bool isScheduled(void (T::*fn)(float)) const {
        return scheduler()->isScheduled(static_cast<T*>(const_cast<Node*>(this)), fn);
    }
    void schedule(const std::string& key, std::function<void(float)> fn, float interval = 0.f,
                  unsigned repeat = kRepeatForever, float delay = 0.f);
    void scheduleOnce(const std::string& key, std::function<void(float)> fn, float delay);
    void unschedule(const std::string& key);
    // Calls update(dt) every frame.
    void scheduleUpdate(int priority = 0);
    void unscheduleUpdate();
    void unscheduleAllSelectors();
    virtual void update(float dt) { (void)dt; }
    void pauseSchedulerAndActions();
    void resumeSchedulerAndActions();

    // ---- actions (see ActionManager)
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    Action* getActionByTag(int tag);
    size_t numberOfRunningActions();

    // ---- transforms
    const AffineTransform& nodeToParentTransform();
    AffineTransform parentToNodeTransform() { return nodeToParentTransform().inverse(); }
    AffineTransform nodeToWorldTransform();
    AffineTransform worldToNodeTransform() { return nodeToWorldTransform().inverse(); }
    Point convertToNodeSpace(const Point& world);
    Point convertToWorldSpace(const Point& local);
    // Relative to the anchor point.
    Point convertToNodeSpaceAR(const Point& world);
    Point convertToWorldSpaceAR(const Point& local);
    Point convertTouchToNodeSpace(const Touch* touch);
    Point convertTouchToNodeSpaceAR(const Touch* touch);
    // Axis-aligned box of the transformed (0, 0, width, height) in the parent's space.
    Rect boundingBox();

    // ---- drawing: visit skips invisible nodes with their subtree; order: children with z < 0,
    // the node's own draw, the other children.
    virtual void visit(DrawRecorder& recorder);
    virtual void draw(DrawRecorder& recorder) { (void)recorder; }

protected:
    static Scheduler* scheduler();
    void setChildrenDirty() { m_childrenDirty = true; }

private:
    friend class ActionManager;
    void insertChild(Node* child, int z);
    void detachChild(Node* child, size_t index, bool cleanup);

    // What every frame reads (the action, timer and drawing walks) comes first, so that a node's
    // hot state shares as few cache lines as possible; the rest follows.
    bool m_running = false;
    bool m_visible = true;
    bool m_transformDirty = true;
    bool m_childrenDirty = false;
    bool m_ignoreAnchor = false;
    int m_z = 0;
    std::vector<Node*> m_children;
    AffineTransform m_transform;
    Point m_position;
    float m_rotation = 0;
    float m_scaleX = 1, m_scaleY = 1;
    Point m_anchor;
    Size m_contentSize;

    int m_tag = kTagInvalid;
    unsigned long m_arrival = 0;
    Node* m_parent = nullptr;
    Color3B m_color;
    uint8_t m_opacity = 255;
    bool m_flipX = false, m_flipY = false;

    Object* m_userObject = nullptr;
    void* m_userData = nullptr;
    bool m_acceptTouch = true;
    std::string m_layoutName;
    uint32_t m_actionGroup = 0;  // the action manager's group of this node's actions (0: none)
};

}  // namespace engine
