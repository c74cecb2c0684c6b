#pragma once
// Buttons: per state a title, a title colour and a nine-slice background, falling back to the
// normal state's. Background and title are drawn by the button; they are not children.
//
// Touch: began claims when visible, enabled and inside the box (pushed, highlighted,
// touch-down); moved: the highlight follows the finger in and out; ended: released, then
// up-inside or up-outside; cancelled: released, cancel.
#include <map>
#include <string>

#include "engine/Control.h"
#include "engine/NineSliceSprite.h"

namespace engine {

class Button : public Control {
public:
    static Button* create();
    static Button* create(const std::string& title, const std::string& font, float fontSize);
    static Button* create(const std::string& title, const std::string& font, float fontSize, NineSliceSprite* background);
    Button();
    ~Button() override;
    bool init() override;
    virtual bool initWithTitle(const std::string& title, const std::string& font, float fontSize,
                               NineSliceSprite* background);

    virtual void setTitleForState(const std::string& title, unsigned state);
    std::string titleForState(unsigned state) const;
    std::string currentTitle() const { return titleForState(state()); }
    virtual void setTitleColorForState(const Color3B& color, unsigned state);
    Color3B titleColorForState(unsigned state) const;
    Color3B currentTitleColor() const { return titleColorForState(state()); }
    virtual void setBackgroundForState(NineSliceSprite* background, unsigned state);
    NineSliceSprite* backgroundForState(unsigned state) const;
    NineSliceSprite* currentBackground() const { return backgroundForState(state()); }

    const std::string& getTitleFont() const { return m_font; }
    void setTitleFont(const std::string& font) { m_font = font; }
    float getTitleFontSize() const { return m_fontSize; }
    void setTitleFontSize(float size);
    // Zero means "fit the background and the title".
    const Size& getPreferredSize() const { return m_preferredSize; }
    void setPreferredSize(const Size& size);

    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;

    void needsLayout() override;
    bool nodeText(std::string& out) const override {
        out = currentTitle();
        return true;
    }
    void draw(DrawRecorder& recorder) override;

private:
    std::map<unsigned, std::string> m_titles;
    std::map<unsigned, Color3B> m_titleColors;
    std::map<unsigned, Ref<NineSliceSprite>> m_backgrounds;
    std::string m_font = "Helvetica";
    float m_fontSize = 12;
    Size m_preferredSize;
};

}  // namespace engine
