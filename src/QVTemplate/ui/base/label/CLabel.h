#pragma once
#include <cstdint>
#include <string>

#include "engine/base/Color.h"
#include "engine/base/Geometry.h"
#include "engine/ui/Label.h"

namespace QVTemplate { namespace ui {

// The engine's label with optional defaults. A default, once set, wins over what a layout file
// says for the same property (see CLabelLoader); the defaults are applied by the no-argument
// initialisation, which is what create() and the layout reader use. Whether a colour or an
// opacity default exists is its flag alone, never its value.
class CLabel : public engine::Label
{
public:
    static CLabel* create();
    // Centred horizontally, top-aligned, unwrapped; no default applies.
    static CLabel* create(const std::string& text, const std::string& font, float size);
    static CLabel* create(const std::string& text, const std::string& font, float size,
                          const engine::Size& dimensions, int hAlignment);
    static CLabel* create(const std::string& text, const std::string& font, float size,
                          const engine::Size& dimensions, int hAlignment, int vAlignment);

    CLabel();
    bool init() override;

    virtual void SetDefaultFontName(const std::string& font);
    virtual const std::string& GetDefaultFontName() const;
    virtual std::string& GetDefaultFontName();
    virtual void SetDefaultFontSize(const float& size);
    virtual const float& GetDefaultFontSize() const;
    virtual float& GetDefaultFontSize();
    virtual const engine::Color3B& GetDefaultColor() const;
    virtual engine::Color3B& GetDefaultColor();
    virtual const bool& GetIsSetDefaultColor() const;
    virtual bool& GetIsSetDefaultColor();
    virtual void SetDefaultHAlignment(const int& alignment);
    virtual const int& GetDefaultHAlignment() const;
    virtual int& GetDefaultHAlignment();
    virtual void SetDefaultVAlignment(const int& alignment);
    virtual const int& GetDefaultVAlignment() const;
    virtual int& GetDefaultVAlignment();
    virtual const uint8_t& GetDefaultOpacity() const;
    virtual uint8_t& GetDefaultOpacity();
    virtual const bool& GetIsSetDefaultOpacity() const;
    virtual bool& GetIsSetDefaultOpacity();

    void SetDefaultColor(const engine::Color3B& color);
    void SetDefaultOpacity(uint8_t opacity);

protected:
    std::string m_strDefaultFontName;
    float m_fDefaultFontSize;
    engine::Color3B m_defaultColor;
    bool m_bIsSetDefaultColor;
    int m_iDefaultHAlignment;
    int m_iDefaultVAlignment;
    uint8_t m_cDefaultOpacity;
    bool m_bIsSetDefaultOpacity;
};

}} // namespace QVTemplate::ui
