#pragma once
#include "blackjack/ui/widget/CBJBaseLayer.h"

#include <string>

namespace engine
{
class Layer;
class Sprite;
} // namespace engine
namespace QVTemplate
{
namespace ui
{
class CLabel;
}
} // namespace QVTemplate

namespace blackjack
{
namespace ui
{

// A hand's (or the dealer's) total badge. Hidden until a badge step shows it.
class CBJCardValueLayer : public CBJBaseLayer
{
public:
    enum ECardValueType
    {
        eCARD_VALUE_BLACKJACK = 0,
        eCARD_VALUE_TOTAL = 1,
        eCARD_VALUE_BUST = 2,
        eCARD_VALUE_PUSH = 3,
        eCARD_VALUE_ACTIVE = 4,
    };
    static const char* const kCCBPath;

    CBJCardValueLayer();
    ~CBJCardValueLayer() override;

    bool Init() override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    virtual engine::Layer* GetAnimationLayer() const { return m_pValueLayer; }
    virtual engine::Layer* GetAnimationLayer() { return m_pValueLayer; }
    virtual void SetIsActiveHand(bool active) { m_bActiveHand = active; }
    virtual bool GetIsActiveHand() const { return m_bActiveHand; }
    virtual bool GetIsActiveHand() { return m_bActiveHand; }

    virtual void SetCardValue(const std::string& text);
    // The background and label of the kind; the active hand's badge shows the active
    // background for every kind but blackjack.
    virtual void SetCardValueImage(int kind);
    virtual void SetCardValueVisible(bool visible);
    virtual void SetNewPosition(const engine::Point& point);
    // Queues the badge step; a push shows "PUSH".
    virtual void UpdateCardValueAndPosition(const std::string& text, int kind, const engine::Point& point,
                                            bool animate);

    QVTemplate::ui::CLabel* GetValueLabel() const { return m_pCardValue; }
    engine::Sprite* GetValueImage() const { return m_pValueImage; }

private:
    QVTemplate::ui::CLabel* m_pCardValue;
    engine::Sprite* m_pValueImage;
    engine::Layer* m_pValueLayer;
    bool m_bActiveHand;
};

} // namespace ui
} // namespace blackjack
