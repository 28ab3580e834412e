#pragma once
#include "blackjack/ui/widget/CBJBaseLayer.h"

#include <string>

namespace engine
{
class ControlSlider;
class Layer;
class MenuItem;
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

// The change-bet panel: a slider with plus and minus in steps of the room's minimum bet, from
// the minimum up to the user's chips (only the whole chip stock may be off the step), a
// tooltip while choosing, set bet and close.
class CBJSetBetPanelLayer : public CBJBaseLayer
{
public:
    static const char* const kCCBPath;
    static const char* const kSliderTrackFile;
    static const char* const kSliderThumbFile;
    // The maximum when the user has no seat in the table copy.
    static const long long kDefaultMaximum = 100;

    CBJSetBetPanelLayer();
    ~CBJSetBetPanelLayer() override;

    bool Init() override;
    void onEnter() override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;

    virtual void OnPlusButtonPressed(engine::Object* sender, unsigned int event);
    virtual void OnReduceButtonPressed(engine::Object* sender, unsigned int event);
    virtual void OnSetBetButtonPressed(engine::Object* sender, unsigned int event);
    virtual void OnCloseButtonPressed(engine::Object* sender, unsigned int event);

    // The view's change-bet amount label, written after set bet and close.
    void SetChangeBetValue(QVTemplate::ui::CLabel* label);
    // The slider's top becomes the user's chips.
    void UpdateMaximumBetValue();
    void SetBetValueLabel(const long long& amount);
    std::string GetBetValue() const;
    void OnSliderValueChanged();
    // The close button's menu answers before the nodes that share its priority.
    void UpdateTooltipMenuTouchPriority();

    long long GetCurrentAmount() const { return m_llCurrentAmount; }
    long long GetConfirmedBet() const { return m_llConfirmedBet; }
    long long GetMinBet() const { return m_llMinBet; }
    engine::ControlSlider* GetSlider() const { return m_pSlider; }
    engine::Layer* GetToolTip() const { return m_pToolTip; }
    engine::MenuItem* GetPlusButton() const { return m_pPlusButton; }
    engine::MenuItem* GetReduceButton() const { return m_pReduceButton; }
    engine::MenuItem* GetSetBetButton() const { return m_pSetBetButton; }
    engine::MenuItem* GetCloseButton() const { return m_pCloseButton; }

private:
    // The minimum bet as the step; 1 while no room gave one, so no amount is divided by zero.
    long long Step() const;
    // Never below the room's minimum: a top under it (chips short, or no seat known yet) would
    // round every amount down to 0, a bet the table refuses.
    long long AtLeastMinimum(long long amount) const;
    // The slider shows its top: the whole chip stock stands, off the step or not.
    bool AtTop(long long amount) const;
    void ShowToolTip(bool shown);

    engine::MenuItem* m_pPlusButton;
    engine::MenuItem* m_pReduceButton;
    engine::MenuItem* m_pSetBetButton;
    engine::MenuItem* m_pCloseButton;
    engine::Layer* m_pToolTip;
    engine::Layer* m_pSliderLayer;
    QVTemplate::ui::CLabel* m_pBetValue;
    QVTemplate::ui::CLabel* m_pChangeBetValue;
    engine::ControlSlider* m_pSlider; // a child of the slider layer
    long long m_llMinBet;
    long long m_llCurrentAmount;
    long long m_llConfirmedBet;
    // The slider's top in whole chips (its float cannot hold every amount).
    long long m_llMaximum;
    bool m_bSkipNextSliderChange;
};

} // namespace ui
} // namespace blackjack
