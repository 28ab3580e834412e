/*
 * Builds buttons whose normal and pressed looks are two stretchable images. The Make functions
 * create a button, run the engine's init and then one of the two Init methods, which set the
 * backgrounds, add a title for text buttons and register the touch handler. SetBackgrounds runs
 * before the title is placed, because the title is centred using the button's size. The button
 * keeps its own reference to both backgrounds and the title and gives them back in the destructor.
 */
#include "QVTemplate/ui/base/menu/CButton.h"

#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"
#include "app/Config.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/ui/Label.h"

namespace QVTemplate { namespace ui {

const engine::Size CButton::kTextButtonSize(200, 60);
const engine::Size CButton::kSpriteButtonSize(86, 85);

namespace {

// The engine's init runs first, and the && skips the specific setup when it fails. The combined
// result goes to AutoreleasedIf together with the new button.
template <class Init> CButton* MakeButton(Init init)
{
    auto* button = new CButton();
    return AutoreleasedIf(button, button->init() && init(button));
}

} // namespace

CButton* CButton::MakeTextButton(const std::string& text, float fontSize, engine::Object* target,
                                 engine::ControlHandler handler)
{
    // Capturing by reference works because MakeButton calls the lambda before it returns, while
    // the arguments still exist.
    return MakeButton([&](CButton* b) { return b->InitTextButton(text, fontSize, target, handler); });
}

CButton* CButton::MakeSpriteButton(EButtonType type, engine::Object* target, engine::ControlHandler handler)
{
    return MakeButton([&](CButton* b) { return b->InitSpriteButton(type, target, handler); });
}

// The path is put together on each call, so a changed folder name in Config applies to backgrounds
// made afterwards; existing buttons keep their images.
std::string CButton::NormalImage()
{
    return "media/" + Config::s_strCommonImgFolderName + "/btn/no_word_btn/9_btn_10_normal.png";
}

std::string CButton::PressedImage()
{
    return "media/" + Config::s_strCommonImgFolderName + "/btn/no_word_btn/9_btn_10_press.png";
}

CButton::CButton() : m_pNormalBackground(nullptr), m_pPressedBackground(nullptr), m_pTitleLabel(nullptr) {}

CButton::~CButton()
{
    QV_RELEASE_MEMBER(m_pNormalBackground);
    QV_RELEASE_MEMBER(m_pPressedBackground);
    QV_RELEASE_MEMBER(m_pTitleLabel);
}

void CButton::SetBackgrounds(bool withInsets, const engine::Size& size)
{
    // An Init method may run on a button that already has backgrounds. Their references are given
    // back before the pointers are overwritten, or they would leak.
    QV_RELEASE_MEMBER(m_pNormalBackground);
    QV_RELEASE_MEMBER(m_pPressedBackground);
    m_pNormalBackground = engine::Scale9Sprite::create(NormalImage());
    m_pPressedBackground = engine::Scale9Sprite::create(PressedImage());
    for (engine::Scale9Sprite* background : {m_pNormalBackground, m_pPressedBackground})
    {
        // An image that could not be created leaves its pointer null; that state is then skipped
        // here and again when the sprites are assigned below.
        if (!background)
            continue;
        // This is the reference that the destructor or the next SetBackgrounds gives back.
        background->retain();
        if (withInsets)
            background->setCapInsets(engine::Rect(1, 1, 1, 1));
        background->setPreferredSize(size);
    }
    setPreferredSize(size);
    if (m_pNormalBackground)
        setBackgroundSpriteForState(m_pNormalBackground, kStateNormal);
    if (m_pPressedBackground)
        setBackgroundSpriteForState(m_pPressedBackground, kStateHighlighted);
    setZoomOnTouchDown(false);
}

void CButton::AddTarget(engine::Object* target, engine::ControlHandler handler)
{
    // Both are needed: a button made with a null target or an empty handler is still valid but
    // reports no touches through this path.
    if (target && handler)
        addTargetWithActionForControlEvents(target, std::move(handler), kEventTouchUpInside);
}

bool CButton::InitTextButton(const std::string& text, float fontSize, engine::Object* target,
                             engine::ControlHandler handler)
{
    SetBackgrounds(true, kTextButtonSize);
    // On a repeated call the existing title only gets the new text; fontSize is then ignored and
    // the label keeps its font, position and place as a child.
    if (m_pTitleLabel)
    {
        m_pTitleLabel->setString(text);
    }
    else
    {
        m_pTitleLabel = engine::Label::create(text, "Arial", fontSize);
        m_pTitleLabel->retain();
        m_pTitleLabel->setHorizontalAlignment(engine::Label::kAlignCenter);
        m_pTitleLabel->setVerticalAlignment(engine::Label::kAlignMiddle);
        m_pTitleLabel->setAnchorPoint(engine::Point(0.5f, 0.5f));
        // Read after SetBackgrounds has applied the button size. With a content size of 200 x 60
        // the title's centre lands at (100, 30).
        const engine::Size size = getContentSize();
        m_pTitleLabel->setPosition(size.width / 2, size.height / 2);
        setTitleTTFForState("", kStateNormal);
        addChild(m_pTitleLabel);
    }
    AddTarget(target, std::move(handler));
    return true;
}

// The type is not used, so each value gives the same button. The backgrounds get no cap insets
// here, unlike those of a text button.
bool CButton::InitSpriteButton(EButtonType, engine::Object* target, engine::ControlHandler handler)
{
    SetBackgrounds(false, kSpriteButtonSize);
    AddTarget(target, std::move(handler));
    return true;
}

}} // namespace QVTemplate::ui
