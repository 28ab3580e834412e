/*
 * Shows a total badge made of a text label over a background image, both bound from the layout
 * file by onAssignMember. Changes during play go through UpdateCardValueAndPosition, which queues
 * an animation step carrying text, position and kind; the direct setters change the badge at once.
 * The active-hand flag is read when the image is set, so changing the flag alone does not redraw
 * the badge.
 */
#include "blackjack/ui/layer/CBJCardValueLayer.h"

#include "QVTemplate/ui/base/label/CLabel.h"
#include "blackjack/ui/CBJInGameViewController.h"
#include "blackjack/ui/animation/visual/CBJAnimationCardValue.h"
#include "blackjack/utils/CBJImageHelper.h"
#include "engine/nodes/Sprite.h"

namespace blackjack
{
namespace ui
{

const char* const CBJCardValueLayer::kCCBPath = "ccb/BJInGame/BJCardValueLayer.ccbi";

CBJCardValueLayer::CBJCardValueLayer()
    : CBJBaseLayer("CBJCardValueLayer"), m_pCardValue(nullptr), m_pValueImage(nullptr), m_pValueLayer(nullptr),
      m_bActiveHand(false)
{
}

CBJCardValueLayer::~CBJCardValueLayer()
{
    QV_RELEASE_MEMBER(m_pCardValue);
    QV_RELEASE_MEMBER(m_pValueImage);
    QV_RELEASE_MEMBER(m_pValueLayer);
}

bool CBJCardValueLayer::Init()
{
    if (!CBJBaseLayer::Init())
        return false;
    AddCCBNode(kCCBPath);
    SetCardValueVisible(false);
    return true;
}

void CBJCardValueLayer::SetCardValue(const std::string& text)
{
    if (m_pCardValue)
        m_pCardValue->setString(text);
}

void CBJCardValueLayer::SetCardValueImage(int kind)
{
    // An active hand turns every kind but blackjack into the active one, so a push (3) becomes 4
    // here and the "PUSH" text below is not set.
    if (m_bActiveHand && kind != eCARD_VALUE_BLACKJACK)
        kind = eCARD_VALUE_ACTIVE;
    // The order follows ECardValueType, since the kind is the index.
    static const char* const kImages[] = {
        "media/BJInGame/4_in_game/king21.png",  "media/BJInGame/4_in_game/num1_bg.png",
        "media/BJInGame/4_in_game/num2_bg.png", "media/BJInGame/4_in_game/num3_bg.png",
        "media/BJInGame/4_in_game/num4_bg.png",
    };
    // The kind arrives as a plain int; anything outside 0 to 4 would read past the table.
    if (kind < 0 || kind > eCARD_VALUE_ACTIVE)
        return;
    utils::CBJImageHelper::SpriteSetTexture(m_pValueImage, kImages[kind]);
    if (!m_pCardValue)
        return;
    if (kind == eCARD_VALUE_PUSH)
        m_pCardValue->setString("PUSH");
    // Blackjack shows its image alone; any other kind brings the label back.
    m_pCardValue->setVisible(kind != eCARD_VALUE_BLACKJACK);
}

void CBJCardValueLayer::SetCardValueVisible(bool visible)
{
    setVisible(visible);
}

void CBJCardValueLayer::SetNewPosition(const engine::Point& point)
{
    setPosition(point);
}

void CBJCardValueLayer::UpdateCardValueAndPosition(const std::string& text, int kind, const engine::Point& point,
                                                   bool /*animate*/)
{
    // The text is settled before queuing, so a push reads "PUSH" even on an active hand.
    const std::string shown = kind == eCARD_VALUE_PUSH ? std::string("PUSH") : text;
    CBJInGameViewControllerPtr controller = GetViewController();
    if (!controller.isNull())
        controller->PushAnimation(CBJAnimationCardValue::Create(this, shown, point, kind));
}

bool CBJCardValueLayer::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "CardValue", QVTemplate::ui::CLabel, m_pCardValue);
    ENGINE_BIND_MEMBER(target, name, node, "ValueImage", engine::Sprite, m_pValueImage);
    ENGINE_BIND_MEMBER(target, name, node, "ValueLayer", engine::Layer, m_pValueLayer);
    return CBJBaseLayer::onAssignMember(target, name, node);
}

} // namespace ui
} // namespace blackjack
