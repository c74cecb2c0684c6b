#pragma once
// A multi-line text input box modelled on the edit box, and the marquee queue of announcements.
// Both hand their work to a platform part; on this platform the parts do nothing.
#include <deque>
#include <memory>
#include <string>
#include <vector>

#include "engine/Button.h"
#include "engine/DrawRecorder.h"
#include "engine/EditBox.h"

class TextView;

class TextViewDelegate {
public:
    virtual ~TextViewDelegate() = default;
    virtual void textViewEditingDidBegin(TextView* view) { (void)view; }
    virtual void textViewEditingDidEnd(TextView* view) { (void)view; }
    virtual void textViewTextChanged(TextView* view, const std::string& text) {
        (void)view;
        (void)text;
    }
};

// The platform part of a text view: this platform's answers.
class TextViewPlatform {
public:
    explicit TextViewPlatform(const engine::Size& size) : m_size(size) {}
    virtual ~TextViewPlatform() = default;
    virtual bool initWithSize(const engine::Size& size) {
        (void)size;
        return false;
    }
    virtual void setText(const std::string& text) { (void)text; }
    virtual std::string getText() const { return std::string(); }
    virtual void setPlaceHolder(const std::string& text) { (void)text; }
    virtual void setFontColor(const engine::Color3B& color) { (void)color; }
    virtual void setPlaceholderFontColor(const engine::Color3B& color) { (void)color; }
    virtual void setFontSize(int size) { (void)size; }
    virtual void setInputMode(int mode) { (void)mode; }
    virtual void setInputFlag(int flag) { (void)flag; }
    virtual void setReturnType(int type) { (void)type; }
    virtual void setMaxLength(int length) { (void)length; }
    virtual int getMaxLength() const { return -1; }
    virtual void setVisible(bool visible) { (void)visible; }
    virtual void setEnabled(bool enabled) { (void)enabled; }
    virtual void setPosition(const engine::Point& p) { (void)p; }
    virtual void setContentSize(const engine::Size& s) { (void)s; }
    virtual void draw() {}
    virtual void onExit() {}
    virtual bool isEditing() const { return false; }
    virtual void openKeyboard() {}
    virtual void closeKeyboard() {}
    // Moves the native field up by `distance` (negative: back down).
    virtual void doAnimationWhenKeyboardMove(float duration, float distance) {
        (void)duration;
        lastMove = distance;
    }
    float lastMove = 0;

protected:
    engine::Size m_size;
};

class TextView : public engine::Button, public engine::EditBoxDelegate {
public:
    static TextView* create(const engine::Size& size, engine::NineSliceSprite* normal,
                            engine::NineSliceSprite* highlighted = nullptr, engine::NineSliceSprite* disabled = nullptr);
    ~TextView() override;
    bool initWithSizeAndBackgrounds(const engine::Size& size, engine::NineSliceSprite* normal,
                                    engine::NineSliceSprite* highlighted, engine::NineSliceSprite* disabled);

    void setText(const std::string& text);
    std::string getText() const;
    void setPlaceHolder(const std::string& text);
    const std::string& getPlaceHolder() const { return m_placeholder; }
    void setFontColor(const engine::Color3B& color);
    void setPlaceholderFontColor(const engine::Color3B& color);
    void setFontSize(int size);
    void setInputMode(int mode);
    void setInputFlag(int flag);
    void setReturnType(int type);
    void setMaxLength(int length);
    int getMaxLength() const { return m_maxLength; }
    void setDelegate(TextViewDelegate* delegate) { m_delegate = delegate; }
    using engine::Button::setVisible;
    void setVisible(bool visible) override;
    void setVisible(bool visible, bool clear);
    void setEnabled(bool enabled) override;
    void setPosition(const engine::Point& p) override;
    using engine::Button::setPosition;
    void setContentSize(const engine::Size& s) override;
    void onExit() override;
    void draw(engine::DrawRecorder& recorder) override;

    // The keyboard is about to show (its rectangle in design space) or to hide.
    void keyboardWillShow(const engine::Rect& keyboard);
    void keyboardWillHide();
    float keyboardAdjustment() const { return m_adjust; }

    int getInputMode() const { return m_inputMode; }
    int getInputFlag() const { return m_inputFlag; }
    int getReturnType() const { return m_returnType; }
    const std::string& storedText() const { return m_text; }
    TextViewPlatform* platform() const { return m_platform.get(); }

private:
    std::unique_ptr<TextViewPlatform> m_platform;
    TextViewDelegate* m_delegate = nullptr;
    int m_inputMode = 6, m_inputFlag = 4, m_returnType = 0;
    std::string m_text, m_placeholder;
    engine::Color3B m_fontColor{255, 255, 255};
    engine::Color3B m_placeholderColor{166, 166, 166};
    int m_maxLength = 0;
    float m_adjust = 0;
};

class ScrollLabel;

class ScrollLabelDelegate {
public:
    virtual ~ScrollLabelDelegate() = default;
    // The queue has run out.
    virtual void scrollLabelDidFinish(ScrollLabel* label) = 0;
};

// The platform part of the marquee: this platform's has no effect and never scrolls.
class ScrollLabelPlatform {
public:
    virtual ~ScrollLabelPlatform() = default;
    // The label the part reports to (ScrollLabel::finished) when a text has scrolled through.
    void attach(ScrollLabel* owner) { m_owner = owner; }
    ScrollLabel* owner() const { return m_owner; }
    virtual void startScroll(const std::string& text, ScrollLabelDelegate* delegate, int direction) {
        (void)text;
        (void)delegate;
        (void)direction;
    }
    virtual void userCancelScroll() {}
    virtual void setDirection(int direction) { (void)direction; }
    virtual void setRect(float x, float y, float w, float h) {
        (void)x;
        (void)y;
        (void)w;
        (void)h;
    }
    virtual void setLabelAttr(const std::string& font, float size, const engine::Color3B& color,
                              const engine::Color4B& background, int alignment, float duration) {
        (void)font;
        (void)size;
        (void)color;
        (void)background;
        (void)alignment;
        (void)duration;
    }
    virtual void updateOrientationWithOrientation(int orientation) { (void)orientation; }
    virtual bool isScrolling() const { return false; }

private:
    ScrollLabel* m_owner = nullptr;
};

class ScrollLabel : public engine::Object {
public:
    static ScrollLabel* create(std::unique_ptr<ScrollLabelPlatform> platform = nullptr);

    void appendTip(const std::string& text, int times);
    void appendTips(const std::vector<std::string>& texts, int times);
    void startScroll(const std::string& text, ScrollLabelDelegate* delegate, int direction);
    // Ends the announcement on the Java side (the platform services' announce with an empty
    // text); the queue stays.
    void stopScroll();
    void userCancelScroll();
    void setDelegate(ScrollLabelDelegate* delegate) { m_delegate = delegate; }
    void setDirection(int direction);
    void setRect(float x, float y, float w, float h);
    void setLabelAttr(const std::string& font, float size, const engine::Color3B& color,
                      const engine::Color4B& background, int alignment, float duration);
    void updateOrientationWithOrientation(int orientation);
    bool isScrolling() const;
    // Called by the platform part when a text has scrolled through.
    void finished();

    const std::deque<std::string>& queue() const { return m_queue; }
    ScrollLabelPlatform* platform() const { return m_platform.get(); }

private:
    void startFirstIfIdle();
    ScrollLabelDelegate* m_delegate = nullptr;
    std::unique_ptr<ScrollLabelPlatform> m_platform;
    int m_direction = 0;
    std::deque<std::string> m_queue;
};

// Fills the whole window except the rectangle between corner1 (lower left) and corner2 (upper
// right): one filled triangle strip of ten points.
void drawHollowRect(engine::DrawRecorder& recorder, const engine::Point& corner1, const engine::Point& corner2,
                    const engine::Color4F& color);
void drawHollowRect(engine::DrawRecorder& recorder, const engine::Point& origin, const engine::Size& size,
                    const engine::Color4F& color);
