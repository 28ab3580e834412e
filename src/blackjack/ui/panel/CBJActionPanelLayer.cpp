/*
 * Lets the user mark a decision ahead of the turn and shows the mark by swapping the button's
 * faces. Init prepares the two frames, and each press goes through UpdateSelectedButton, which
 * undresses the old button, stores the new type and dresses the new button. m_eSelectedType is the
 * only record of the mark, and the rollback finds its button through it, so the rollback has to
 * run before the type changes.
 */
#include "blackjack/ui/panel/CBJActionPanelLayer.h"

#include "app/Config.h"
#include "blackjack/storage/EBJDecisionType.h"
#include "blackjack/ui/label/CBJNormalMenuItemLabel.h"
#include "blackjack/ui/label/CBJSelectedMenuItemLabel.h"
#include "blackjack/ui/label/MakeLabel.h"
#include "engine/media/SpriteFrame.h"
#include "engine/media/TextureCache.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/MenuItemSprite.h"

namespace blackjack
{
namespace ui
{

const char* const CBJActionPanelLayer::kCCBPath = "ccb/BJInGame/BJActionPanelLayer.ccbi";
const char* const CBJActionPanelLayer::kNormalFaceFile = "/btn/no_word_btn/4_in_game_footer_btn_normal.png";
const char* const CBJActionPanelLayer::kPressedFaceFile = "/btn/no_word_btn/4_in_game_footer_btn_press.png";

namespace
{
const engine::Color3B kBlack(0, 0, 0);
const engine::Color3B kWhite(255, 255, 255);
} // namespace

CBJActionPanelLayer::CBJActionPanelLayer()
    : CBJActionButtonsLayer("CBJActionPanelLayer"), m_pNormalFrame(nullptr), m_pPressedFrame(nullptr),
      m_eSelectedType(EType_None)
{
}

CBJActionPanelLayer::~CBJActionPanelLayer()
{
    QV_RELEASE_MEMBER(m_pNormalFrame);
    QV_RELEASE_MEMBER(m_pPressedFrame);
}

bool CBJActionPanelLayer::Init()
{
    if (!CBJActionButtonsLayer::Init())
        return false;
    AddCCBNode(kCCBPath);
    const std::string prefix = "media/" + Config::s_strCommonImgFolderName;
    engine::TextureCache* cache = engine::TextureCache::getInstance();
    engine::Texture2D* normal = cache->addImage(prefix + kNormalFaceFile);
    engine::Texture2D* pressed = cache->addImage(prefix + kPressedFaceFile);
    // If either picture is missing, both frames stay null and Dress does nothing: a press still
    // marks its decision, but the button keeps its layout faces. The test of m_pNormalFrame stops
    // a second Init from overwriting frames that are already retained.
    if (normal && pressed && !m_pNormalFrame)
    {
        // Both faces cut with the normal picture's rectangle, so a swapped face keeps the size.
        const engine::Size size = normal->getContentSize();
        const engine::Rect rect(0, 0, size.width, size.height);
        m_pNormalFrame = engine::SpriteFrame::createWithTexture(normal, rect);
        m_pPressedFrame = engine::SpriteFrame::createWithTexture(pressed, rect);
        // These retains pair with the releases in the destructor and keep the frames alive for
        // presses long after Init.
        m_pNormalFrame->retain();
        m_pPressedFrame->retain();
    }
    return true;
}

void CBJActionPanelLayer::Show(int mask, int /*hand*/)
{
    EnableButtons(mask);
}

// A cast would give the wrong decision, as the two enums are numbered differently: EType_Hit is 3,
// while the decision for hit is 2 and 3 means double.
int CBJActionPanelLayer::GetSelectedValue() const
{
    switch (m_eSelectedType)
    {
    case EType_Split:
        return storage::EBJDecisionType_Split;
    case EType_Double:
        return storage::EBJDecisionType_Double;
    case EType_Hit:
        return storage::EBJDecisionType_Hit;
    case EType_Stand:
        return storage::EBJDecisionType_Stand;
    default:
        return storage::EBJDecisionType_None;
    }
}

// The rollback comes first because it needs the type to find the button; with the type already
// cleared, the marked button would keep its pressed face.
void CBJActionPanelLayer::ResetAllValue()
{
    RollbackToNormalSprite();
    m_eSelectedType = EType_None;
}

// The leading spaces belong to the caption and push the visible word to the right within a label
// that Dress places at the button's centre.
std::string CBJActionPanelLayer::GetLabelString(EType type)
{
    switch (type)
    {
    case EType_Split:
        return "    Split";
    case EType_Double:
        return "      Double";
    case EType_Hit:
        return "    Hit";
    case EType_Stand:
        return "      Stand";
    default:
        return "";
    }
}

// EType_None gives null, which turns the rollback into a no-op while nothing is marked. A button
// the layout did not bind gives null too.
engine::MenuItemSprite* CBJActionPanelLayer::ButtonOf(EType type) const
{
    switch (type)
    {
    case EType_Split:
        return m_pSplitButton;
    case EType_Double:
        return m_pDoubleButton;
    case EType_Hit:
        return m_pHitButton;
    case EType_Stand:
        return m_pStandButton;
    default:
        return nullptr;
    }
}

// Serves both directions. Marking passes the pressed frame as the normal face with black text; the
// rollback passes the frames the other way round with white text. The selected face always gets
// the opposite text colour, so the button visibly changes while held down.
void CBJActionPanelLayer::Dress(engine::MenuItemSprite* button, EType type, engine::SpriteFrame* normalFace,
                                bool normalTextBlack, engine::SpriteFrame* selectedFace)
{
    if (!button || !normalFace || !selectedFace)
        return;
    // New faces: the captions on the old ones go with them.
    engine::Sprite* normal = engine::Sprite::createWithSpriteFrame(normalFace);
    engine::Sprite* selected = engine::Sprite::createWithSpriteFrame(selectedFace);
    button->setNormalImage(normal);
    button->setSelectedImage(selected);
    // Read after the new images are set, so the centre belongs to the button as it now looks.
    const engine::Size size = button->getContentSize();
    const engine::Point centre(size.width / 2, size.height / 2);
    // Each face needs a label of its own, since a node can have only one parent.
    CBJNormalMenuItemLabel* normalText = MakeLabel<CBJNormalMenuItemLabel>();
    CBJSelectedMenuItemLabel* selectedText = MakeLabel<CBJSelectedMenuItemLabel>();
    if (normalText && normal)
    {
        normalText->setString(GetLabelString(type));
        normalText->setColor(normalTextBlack ? kBlack : kWhite);
        normalText->setPosition(centre);
        normal->addChild(normalText);
    }
    if (selectedText && selected)
    {
        selectedText->setString(GetLabelString(type));
        selectedText->setColor(normalTextBlack ? kWhite : kBlack);
        selectedText->setPosition(centre);
        selected->addChild(selectedText);
    }
}

// With hit marked, a press on stand restores the hit button, stores stand and dresses its button.
// Another press on stand restores that one and leaves nothing marked.
void CBJActionPanelLayer::UpdateSelectedButton(EType type, engine::MenuItemSprite* button)
{
    if (type == m_eSelectedType)
    {
        // A second press on the marked button unmarks it.
        RollbackToNormalSprite();
        m_eSelectedType = EType_None;
        return;
    }
    RollbackToNormalSprite();
    // The mark is stored even if the sender was no MenuItemSprite and the cast gave null; only the
    // new face is missing then.
    m_eSelectedType = type;
    if (button)
        Dress(button, type, m_pPressedFrame, true, m_pNormalFrame);
}

// The button comes from the stored type and not from a press, so ResetAllValue can use this
// without a sender.
void CBJActionPanelLayer::RollbackToNormalSprite()
{
    if (engine::MenuItemSprite* button = ButtonOf(m_eSelectedType))
        Dress(button, m_eSelectedType, m_pNormalFrame, false, m_pPressedFrame);
}

void CBJActionPanelLayer::OnSplitButtonPressed(engine::Object* sender, unsigned int /*event*/)
{
    UpdateSelectedButton(EType_Split, dynamic_cast<engine::MenuItemSprite*>(sender));
}

void CBJActionPanelLayer::OnDoubleButtonPressed(engine::Object* sender, unsigned int /*event*/)
{
    UpdateSelectedButton(EType_Double, dynamic_cast<engine::MenuItemSprite*>(sender));
}

void CBJActionPanelLayer::OnHitButtonPressed(engine::Object* sender, unsigned int /*event*/)
{
    UpdateSelectedButton(EType_Hit, dynamic_cast<engine::MenuItemSprite*>(sender));
}

void CBJActionPanelLayer::OnStandButtonPressed(engine::Object* sender, unsigned int /*event*/)
{
    UpdateSelectedButton(EType_Stand, dynamic_cast<engine::MenuItemSprite*>(sender));
}

} // namespace ui
} // namespace blackjack
