#pragma once
// A text field. On a device a native field sits over it; headless, tests drive it:
// beginEditing() (what a tap does), typeText() as the user typing, pressReturn() to
// finish (the delegate hears editing-did-end, then return). The maximum length counts
// code points and is enforced on typed and on set text. Input mode, flag and return type
// are kept as given. It is a control button underneath (backgrounds per state, preferred
// size), so layout files configure it like one.

#include "engine/ui/ControlButton.h"

#include <string>

namespace engine {

class EditBoxDelegate;
class Scale9Sprite;

class EditBox : public ControlButton
{
public:
    static EditBox* create(const Size& size, Scale9Sprite* normal, Scale9Sprite* pressed = nullptr,
                           Scale9Sprite* disabled = nullptr);
    virtual bool initWithSizeAndBackgroundSprite(const Size& size, Scale9Sprite* normal);

    virtual void setText(const std::string& text);
    const std::string& getText() const { return m_text; }
    void setPlaceHolder(const std::string& text) { m_placeholder = text; }
    const std::string& getPlaceHolder() const { return m_placeholder; }
    void setPlaceholderFontColor(const Color3B& c) { m_placeholderColor = c; }
    const Color3B& getPlaceholderFontColor() const { return m_placeholderColor; }
    void setFontColor(const Color3B& c) { m_fontColor = c; }
    const Color3B& getFontColor() const { return m_fontColor; }
    void setFontName(const std::string& font) { m_fontName = font; }
    const std::string& getFontName() const { return m_fontName; }
    void setFontSize(int size) { m_fontSize = size; }
    int getFontSize() const { return m_fontSize; }
    // 0 or less: no limit.
    void setMaxLength(int length);
    int getMaxLength() const { return m_maxLength; }
    void setInputMode(int mode) { m_inputMode = mode; }
    int getInputMode() const { return m_inputMode; }
    void setInputFlag(int flag) { m_inputFlag = flag; }
    int getInputFlag() const { return m_inputFlag; }
    void setReturnType(int type) { m_returnType = type; }
    int getReturnType() const { return m_returnType; }
    void setDelegate(EditBoxDelegate* delegate) { m_delegate = delegate; }
    EditBoxDelegate* getDelegate() const { return m_delegate; }
    Scale9Sprite* getBackground() const { return getBackgroundSprite(); }

    // Where the native field is shown (world points); follows the box unless set.
    void setNativeFieldPosition(const Point& p);
    Point getNativeFieldPosition() const;
    // The native field's size; follows the preferred size unless set.
    void setNativeFieldSize(const Size& size);
    Size getNativeFieldSize() const;

    // Test hooks.
    void beginEditing();
    bool isEditing() const { return m_editing; }
    void typeText(const std::string& text);
    void pressReturn();

    void onTouchEnded(Touch* touch) override;
    std::string getDumpText() const override { return m_text; }

private:
    std::string clip(const std::string& text) const;
    EditBoxDelegate* m_delegate = nullptr;
    std::string m_text;
    std::string m_placeholder;
    std::string m_fontName = "Arial";
    int m_fontSize = 20;
    Color3B m_fontColor;
    Color3B m_placeholderColor{128, 128, 128};
    int m_maxLength = 0;
    int m_inputMode = 6;
    int m_inputFlag = 4;
    int m_returnType = 0;
    bool m_editing = false;
    bool m_nativeSet = false;
    Point m_nativePosition;
    bool m_nativeSizeSet = false;
    Size m_nativeSize;
};

} // namespace engine
