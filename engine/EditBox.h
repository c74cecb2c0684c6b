#pragma once
// Edit boxes: a control with a size and a nine-slice background, standing in for the platform's
// text field. openKeyboard() (or a tap) begins editing; insertText() takes characters one by one,
// refusing those beyond the maximum length (in UTF-8 characters, 0 = none) and non-digits in
// numeric mode; closeKeyboard() ends editing. setText() tells nobody.
//
// Shown text: one "*" per character in password mode, the placeholder when empty, otherwise the
// text; never shortened here.
#include <string>

#include "engine/Control.h"
#include "engine/NineSliceSprite.h"

namespace engine {

enum E_EditBoxInputMode {
    kEditBoxInputModeAny = 0,
    kEditBoxInputModeEmailAddr = 1,
    kEditBoxInputModeNumeric = 2,
    kEditBoxInputModePhoneNumber = 3,
    kEditBoxInputModeUrl = 4,
    kEditBoxInputModeDecimal = 5,
    kEditBoxInputModeSingleLine = 6,
};

enum E_EditBoxInputFlag {
    kEditBoxInputFlagPassword = 0,
    kEditBoxInputFlagSensitive = 1,
    kEditBoxInputFlagInitialCapsWord = 2,
    kEditBoxInputFlagInitialCapsSentence = 3,
    kEditBoxInputFlagInitialCapsAllCharacters = 4,
};

class EditBox;

class EditBoxDelegate {
public:
    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* box) { (void)box; }
    virtual void editBoxEditingDidEnd(EditBox* box) { (void)box; }
    virtual void editBoxTextChanged(EditBox* box, const std::string& text) {
        (void)box;
        (void)text;
    }
    virtual void editBoxReturn(EditBox* box) { (void)box; }
};

class EditBox : public Control {
public:
    static EditBox* create(const Size& size, NineSliceSprite* background);
    EditBox();
    ~EditBox() override;
    bool init() override;
    virtual bool initWithSizeAndBackground(const Size& size, NineSliceSprite* background);

    virtual void setText(const std::string& text);
    const std::string& getText() const { return m_text; }
    virtual void setPlaceHolder(const std::string& text) { m_placeholder = text; }
    const std::string& getPlaceHolder() const { return m_placeholder; }
    virtual void setFontName(const std::string& font) { m_font = font; }
    const std::string& getFontName() const { return m_font; }
    virtual void setFontSize(float size) { m_fontSize = size; }
    float getFontSize() const { return m_fontSize; }
    virtual void setFontColor(const Color3B& color) { m_fontColor = color; }
    const Color3B& getFontColor() const { return m_fontColor; }
    virtual void setPlaceholderFontColor(const Color3B& color) { m_placeholderColor = color; }
    const Color3B& getPlaceholderFontColor() const { return m_placeholderColor; }
    virtual void setMaxLength(int length) { m_maxLength = length; }
    int getMaxLength() const { return m_maxLength; }
    virtual void setInputMode(int mode) { m_inputMode = mode; }
    int getInputMode() const { return m_inputMode; }
    virtual void setInputFlag(int flag) { m_inputFlag = flag; }
    int getInputFlag() const { return m_inputFlag; }
    virtual void setReturnType(int type) { m_returnType = type; }
    // Where the shown text sits across the box: kTextAlignLeft (the default), kTextAlignCenter or
    // kTextAlignRight.
    virtual void setTextHorizontalAlignment(int alignment) { m_hAlign = alignment; }
    int getTextHorizontalAlignment() const { return m_hAlign; }
    int getReturnType() const { return m_returnType; }
    void setDelegate(EditBoxDelegate* delegate) { m_delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return m_delegate; }
    NineSliceSprite* getBackground() const { return m_background.get(); }
    void setBackground(NineSliceSprite* background) { m_background = background; }

    // The stand-in text field.
    virtual void openKeyboard();
    // Returns the number of characters accepted.
    size_t insertText(const std::string& utf8);
    virtual void closeKeyboard(bool withReturn = false);
    bool isEditing() const { return m_editing; }

    // What the box shows now.
    virtual std::string shownText() const;
    bool isShowingPlaceholder() const { return m_text.empty(); }

    bool onTouchBegan(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    bool nodeText(std::string& out) const override {
        out = shownText();
        return true;
    }
    void draw(DrawRecorder& recorder) override;

protected:
    // Draws the shown text; subclasses choose dimensions and size.
    virtual void drawShownText(DrawRecorder& recorder);

    std::string m_text;
    std::string m_placeholder;
    std::string m_font = "Helvetica";
    float m_fontSize = 12;
    Color3B m_fontColor = kWhite;
    Color3B m_placeholderColor{166, 166, 166};
    int m_maxLength = 0;
    int m_inputMode = kEditBoxInputModeAny;
    int m_inputFlag = kEditBoxInputFlagInitialCapsWord;
    int m_returnType = 0;
    int m_hAlign = kTextAlignLeft;
    bool m_editing = false;
    EditBoxDelegate* m_delegate = nullptr;
    Ref<NineSliceSprite> m_background;
};

}  // namespace engine
