#pragma once
// A text label, headless. Its size comes from a deterministic metric so screens can lay
// out around text: each code point advances half the font size (a full one for wide East
// Asian characters), lines are 1.2 font sizes high, both rounded up to whole points. With
// dimensions set, the label has that size (height 0: as many wrapped lines as needed).
// A font file that does not exist falls back to "Arial" (getFontName keeps the request).

#include "engine/nodes/Node.h"

#include <string>

namespace engine {

class Label : public Node
{
public:
    enum HAlignment
    {
        kAlignLeft = 0,
        kAlignCenter = 1,
        kAlignRight = 2,
    };
    enum VAlignment
    {
        kAlignTop = 0,
        kAlignMiddle = 1,
        kAlignBottom = 2,
    };
    static constexpr const char* kDefaultFont = "Arial";
    static constexpr float kDefaultFontSize = 12;

    static Label* create();
    static Label* create(const std::string& text, const std::string& font, float size);
    static Label* create(const std::string& text, const std::string& font, float size, const Size& dimensions,
                         int hAlignment, int vAlignment = kAlignTop);
    bool init() override;
    virtual bool initWithString(const std::string& text, const std::string& font, float size,
                                const Size& dimensions, int hAlignment, int vAlignment);

    virtual void setString(const std::string& text);
    const std::string& getString() const { return m_text; }
    virtual void setFontName(const std::string& font);
    const std::string& getFontName() const { return m_font; }
    // The font drawing uses: the requested one, or the fallback when its file is missing.
    const std::string& getEffectiveFontName() const { return m_effectiveFont; }
    virtual void setFontSize(float size);
    float getFontSize() const { return m_fontSize; }
    virtual void setDimensions(const Size& dimensions);
    const Size& getDimensions() const { return m_dimensions; }
    virtual void setHorizontalAlignment(int alignment);
    int getHorizontalAlignment() const { return m_hAlign; }
    virtual void setVerticalAlignment(int alignment);
    int getVerticalAlignment() const { return m_vAlign; }

    // The metric itself, for code that measures text before making a label.
    static Size measure(const std::string& text, float fontSize, float wrapWidth = 0);

    std::string getDumpText() const override { return m_text; }

private:
    void relayout();
    std::string m_text;
    std::string m_font = kDefaultFont;
    std::string m_effectiveFont = kDefaultFont;
    float m_fontSize = kDefaultFontSize;
    Size m_dimensions;
    int m_hAlign = kAlignLeft;
    int m_vAlign = kAlignTop;
};

} // namespace engine
