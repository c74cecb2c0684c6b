#pragma once
// A scrolling viewport. Its content size is the view size; the container is its only child
// (index 0), placed by its lower-left corner, and the offset is the container's position. Per axis
// the offset rests in [view − container × scale, 0]; a smaller container sits at the left and top.
//
// Touch (priority 128, not swallowing, so the contents still get the touch): claims inside the
// view rectangle when visible and touch-enabled; the container follows the finger 1:1 on the
// allowed axes from the first move (clamped without bounce, unlimited with it). The fling step is
// the last move's delta; at the end a step of at least 1 glides (moved by the step every frame,
// the step × 0.95, stopping below 1 or outside the range), then the container returns into range
// in 0.15 s. The glide is the view's update; relocations and animated offsets are actions on the
// container.
#include "engine/Layer.h"

namespace engine {

enum E_ScrollViewDirection {
    kScrollViewDirectionNone = -1,
    kScrollViewDirectionHorizontal = 0,
    kScrollViewDirectionVertical = 1,
    kScrollViewDirectionBoth = 2,
};

class ScrollView;

class ScrollViewDelegate {
public:
    virtual ~ScrollViewDelegate() = default;
    virtual void scrollViewDidScroll(ScrollView* view) { (void)view; }
};

class ScrollView : public Layer {
public:
    static constexpr float kRelocateDuration = 0.15f;
    static constexpr float kDeceleration = 0.95f;

    static ScrollView* create();
    static ScrollView* create(const Size& viewSize, Node* container = nullptr);
    ScrollView();
    ~ScrollView() override;
    bool init() override;
    virtual bool initWithViewSize(const Size& viewSize, Node* container);

    const Size& getViewSize() const { return getContentSize(); }
    virtual void setViewSize(const Size& size);
    void setContentSize(const Size& size) override;
    Node* getContainer() const { return m_container; }
    // The old container is removed with clean-up; the new one keeps its position.
    virtual void setContainer(Node* container);
    const Size& getContainerSize() const;
    void setContainerSize(const Size& size);

    int getDirection() const { return m_direction; }
    void setDirection(int direction) { m_direction = direction; }
    bool isBounceable() const { return m_bounceable; }
    void setBounceable(bool on) { m_bounceable = on; }
    bool isClippingToBounds() const { return m_clipping; }
    void setClippingToBounds(bool on) { m_clipping = on; }
    ScrollViewDelegate* getDelegate() const { return m_delegate; }
    void setDelegate(ScrollViewDelegate* delegate) { m_delegate = delegate; }

    Point getContentOffset() const;
    virtual void setContentOffset(const Point& offset, bool animated = false);
    virtual void setContentOffsetInDuration(const Point& offset, float duration);
    Point minContainerOffset() const { return m_minOffset; }
    Point maxContainerOffset() const { return m_maxOffset; }
    // Recomputes the offset range from the view and container sizes.
    void updateInset();
    bool isDragging() const { return m_dragging; }
    bool isTouchMoved() const { return m_touchMoved; }

    // The distance the container moves per frame while it glides.
    const Point& getFlingStep() const { return m_flingStep; }
    void setFlingStep(const Point& step) { m_flingStep = step; }

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    void registerWithTouchDispatcher() override;

    void update(float dt) override;
    void visit(DrawRecorder& recorder) override;
    // The view rectangle in world space.
    Rect viewRectInWorld();

protected:
    bool allowsX() const { return m_direction == kScrollViewDirectionHorizontal || m_direction == kScrollViewDirectionBoth; }
    bool allowsY() const { return m_direction == kScrollViewDirectionVertical || m_direction == kScrollViewDirectionBoth; }
    Point clampToRange(const Point& offset) const;
    bool isInRange(const Point& offset) const;
    // Returns the container into range (animated).
    void relocateContainer(bool animated);
    void stopGlide();

public:
    void notifyScroll();

private:
    Node* m_container = nullptr;  // child 0, owned as a child
    int m_direction = kScrollViewDirectionBoth;
    bool m_bounceable = true;
    bool m_clipping = true;
    bool m_dragging = false;
    bool m_touchMoved = false;
    bool m_gliding = false;
    Touch* m_touch = nullptr;
    Point m_flingStep;
    Point m_minOffset, m_maxOffset;
    ScrollViewDelegate* m_delegate = nullptr;
};

}  // namespace engine
