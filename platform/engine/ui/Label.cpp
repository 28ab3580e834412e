/*
 * Estimates the size of a text from its code points and sets that as the node's content size; font
 * metrics play no part. lineWidths adds up half or whole ems for each line, measure turns them
 * into a width and height with optional wrapping, and relayout applies fixed dimensions on top.
 * Setters that change text, size or dimensions end in relayout, while font name and alignment are
 * only stored, since the estimate does not depend on them.
 */
#include "engine/ui/Label.h"

#include "engine/base/Assets.h"

#include <utf8.h>

#include <cmath>

namespace engine {

namespace {

bool isWide(uint32_t cp)
{
    // Inclusive code point ranges, mostly East Asian scripts, full-width forms and emoji, that are
    // counted as a full em.
    return (cp >= 0x1100 && cp <= 0x115F) || (cp >= 0x2E80 && cp <= 0xA4CF) || (cp >= 0xAC00 && cp <= 0xD7A3) ||
           (cp >= 0xF900 && cp <= 0xFAFF) || (cp >= 0xFE30 && cp <= 0xFE4F) || (cp >= 0xFF00 && cp <= 0xFF60) ||
           (cp >= 0xFFE0 && cp <= 0xFFE6) || (cp >= 0x1F300 && cp <= 0x1FAFF) || (cp >= 0x20000 && cp <= 0x3FFFD);
}

// Advances, in ems, of each line of text (invalid UTF-8 counts one em-half per byte).
std::vector<float> lineWidths(const std::string& text)
{
    // Starting with one line means empty text counts as a line, and so does the part after a
    // trailing newline.
    std::vector<float> lines(1, 0.0f);
    auto it = text.begin();
    while (it != text.end())
    {
        uint32_t cp = 0;
        try
        {
            cp = utf8::next(it, text.end());
        }
        catch (const utf8::exception&)
        {
            // A failed next leaves the iterator where it was, so without this step the loop would
            // never end.
            ++it;
            lines.back() += 0.5f;
            continue;
        }
        if (cp == '\n')
        {
            lines.push_back(0.0f);
            continue;
        }
        lines.back() += isWide(cp) ? 1.0f : 0.5f;
    }
    return lines;
}

} // namespace

Size Label::measure(const std::string& text, float fontSize, float wrapWidth)
{
    float widest = 0;
    int lines = 0;
    for (float ems : lineWidths(text))
    {
        float w = ems * fontSize;
        if (wrapWidth > 0 && w > wrapWidth)
        {
            // Wrapping is by width, not by words: "Hello" at size 20 is 5 x 0.5 x 20 = 50 wide, so
            // a wrap width of 40 gives 2 lines.
            lines += static_cast<int>(std::ceil(w / wrapWidth));
            widest = wrapWidth;
        }
        else
        {
            ++lines;
            widest = std::max(widest, w);
        }
    }
    if (text.empty())
        lines = 1;
    return Size(std::ceil(widest), std::ceil(lines * fontSize * 1.2f));
}

Label* Label::create()
{
    auto* l = new Label();
    if (!l->init())
    {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

Label* Label::create(const std::string& text, const std::string& font, float size)
{
    return create(text, font, size, Size(), kAlignLeft, kAlignTop);
}

Label* Label::create(const std::string& text, const std::string& font, float size, const Size& dimensions,
                     int hAlignment, int vAlignment)
{
    auto* l = new Label();
    if (!l->initWithString(text, font, size, dimensions, hAlignment, vAlignment))
    {
        delete l;
        return nullptr;
    }
    l->autorelease();
    return l;
}

bool Label::init()
{
    return initWithString("", kDefaultFont, kDefaultFontSize, Size(), kAlignLeft, kAlignTop);
}

bool Label::initWithString(const std::string& text, const std::string& font, float size, const Size& dimensions,
                           int hAlignment, int vAlignment)
{
    m_anchor = Point(0.5f, 0.5f);
    m_text = text;
    m_fontSize = size > 0 ? size : kDefaultFontSize;
    m_dimensions = dimensions;
    m_hAlign = hAlignment;
    m_vAlign = vAlignment;
    setFontName(font);
    relayout();
    return true;
}

void Label::relayout()
{
    Size measured = measure(m_text, m_fontSize, m_dimensions.width);
    Size size = measured;
    // A positive side is taken as given, even if the text is larger; zero or less keeps the
    // measured one.
    if (m_dimensions.width > 0)
        size.width = m_dimensions.width;
    if (m_dimensions.height > 0)
        size.height = m_dimensions.height;
    setContentSize(size);
}

void Label::setString(const std::string& text)
{
    // Buttons set their string on every layout, so this spares measuring the same text again.
    if (text == m_text)
        return;
    m_text = text;
    relayout();
}

void Label::setFontName(const std::string& font)
{
    m_font = font.empty() ? std::string(kDefaultFont) : font;
    // The length test keeps size() - 4 from wrapping below zero; the suffix match is
    // case-sensitive.
    const bool isFile = m_font.size() > 4 && (m_font.compare(m_font.size() - 4, 4, ".ttf") == 0 ||
                                              m_font.compare(m_font.size() - 4, 4, ".otf") == 0);
    // m_font keeps the requested name even when the file is missing and the default font takes its
    // place.
    m_effectiveFont = isFile && !Assets::exists(m_font) ? std::string(kDefaultFont) : m_font;
}

void Label::setFontSize(float size)
{
    // The old size stays, whereas initWithString turns a size of zero or less into the default.
    if (size <= 0)
        return;
    m_fontSize = size;
    relayout();
}

void Label::setDimensions(const Size& dimensions)
{
    m_dimensions = dimensions;
    relayout();
}

void Label::setHorizontalAlignment(int alignment)
{
    m_hAlign = alignment;
}

void Label::setVerticalAlignment(int alignment)
{
    m_vAlign = alignment;
}

} // namespace engine
