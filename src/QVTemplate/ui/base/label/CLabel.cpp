/*
 * Implements a label whose defaults are stored first and applied later. A subclass constructor
 * stores them, init() copies the ones that are set into the engine label, and CLabelLoader later
 * asks the getters which of a file's properties to skip. Storing a default after init() does not
 * change the label's look by itself, so the setters must come first.
 */
#include "QVTemplate/ui/base/label/CLabel.h"

#include "QVTemplate/ui/base/Autoreleased.h"

namespace QVTemplate { namespace ui {

// Makes a plain CLabel even when called through a subclass name; the layout loader gets subclass
// defaults by constructing the subclass itself.
CLabel* CLabel::create()
{
    auto* label = new CLabel();
    return AutoreleasedIf(label, label->init());
}

CLabel* CLabel::create(const std::string& text, const std::string& font, float size)
{
    return create(text, font, size, engine::Size(), kAlignCenter, kAlignTop);
}

CLabel* CLabel::create(const std::string& text, const std::string& font, float size,
                       const engine::Size& dimensions, int hAlignment)
{
    return create(text, font, size, dimensions, hAlignment, kAlignTop);
}

CLabel* CLabel::create(const std::string& text, const std::string& font, float size,
                       const engine::Size& dimensions, int hAlignment, int vAlignment)
{
    auto* label = new CLabel();
    return AutoreleasedIf(label, label->initWithString(text, font, size, dimensions, hAlignment, vAlignment));
}

// Starts with no default set: an empty font name, size 0 and alignment -1 mean unset, while colour
// and opacity rely on flags because black and 255 are valid choices.
CLabel::CLabel()
    : m_fDefaultFontSize(0),
      m_defaultColor(0, 0, 0),
      m_bIsSetDefaultColor(false),
      m_iDefaultHAlignment(-1),
      m_iDefaultVAlignment(-1),
      m_cDefaultOpacity(255),
      m_bIsSetDefaultOpacity(false)
{
}

bool CLabel::init()
{
    if (!engine::Label::init())
        return false;
    if (!m_strDefaultFontName.empty())
        setFontName(m_strDefaultFontName);
    if (m_fDefaultFontSize != 0)
        setFontSize(m_fDefaultFontSize);
    if (m_bIsSetDefaultColor)
        setColor(m_defaultColor);
    if (m_bIsSetDefaultOpacity)
        setOpacity(m_cDefaultOpacity);
    // Only -1 means unset, so an alignment of 0 is applied.
    if (m_iDefaultHAlignment != -1)
        setHorizontalAlignment(m_iDefaultHAlignment);
    if (m_iDefaultVAlignment != -1)
        setVerticalAlignment(m_iDefaultVAlignment);
    return true;
}

void CLabel::SetDefaultFontName(const std::string& font) { m_strDefaultFontName = font; }
const std::string& CLabel::GetDefaultFontName() const { return m_strDefaultFontName; }
std::string& CLabel::GetDefaultFontName() { return m_strDefaultFontName; }
void CLabel::SetDefaultFontSize(const float& size) { m_fDefaultFontSize = size; }
const float& CLabel::GetDefaultFontSize() const { return m_fDefaultFontSize; }
float& CLabel::GetDefaultFontSize() { return m_fDefaultFontSize; }
const engine::Color3B& CLabel::GetDefaultColor() const { return m_defaultColor; }
// Writing through this reference does not raise the flag, so init() and the loader ignore the new
// colour unless SetDefaultColor() was used.
engine::Color3B& CLabel::GetDefaultColor() { return m_defaultColor; }
const bool& CLabel::GetIsSetDefaultColor() const { return m_bIsSetDefaultColor; }
bool& CLabel::GetIsSetDefaultColor() { return m_bIsSetDefaultColor; }
void CLabel::SetDefaultHAlignment(const int& alignment) { m_iDefaultHAlignment = alignment; }
const int& CLabel::GetDefaultHAlignment() const { return m_iDefaultHAlignment; }
int& CLabel::GetDefaultHAlignment() { return m_iDefaultHAlignment; }
void CLabel::SetDefaultVAlignment(const int& alignment) { m_iDefaultVAlignment = alignment; }
const int& CLabel::GetDefaultVAlignment() const { return m_iDefaultVAlignment; }
int& CLabel::GetDefaultVAlignment() { return m_iDefaultVAlignment; }
const uint8_t& CLabel::GetDefaultOpacity() const { return m_cDefaultOpacity; }
uint8_t& CLabel::GetDefaultOpacity() { return m_cDefaultOpacity; }
const bool& CLabel::GetIsSetDefaultOpacity() const { return m_bIsSetDefaultOpacity; }
bool& CLabel::GetIsSetDefaultOpacity() { return m_bIsSetDefaultOpacity; }

void CLabel::SetDefaultColor(const engine::Color3B& color)
{
    m_defaultColor = color;
    m_bIsSetDefaultColor = true;
}

// Raises the flag even for 255, so a file's opacity is then skipped and the label stays opaque.
void CLabel::SetDefaultOpacity(uint8_t opacity)
{
    m_cDefaultOpacity = opacity;
    m_bIsSetDefaultOpacity = true;
}

}} // namespace QVTemplate::ui
