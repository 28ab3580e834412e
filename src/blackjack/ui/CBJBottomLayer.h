#pragma once

namespace blackjack
{
namespace ui
{

// The table's bottom layer: keeps the decision the user pre-selected before his turn.
class CBJBottomLayer
{
public:
    virtual ~CBJBottomLayer() {}
    // 0 stand, 1 split, 2 hit, 3 double; any other value: nothing pre-selected.
    virtual int GetSelectedValue() const { return 9; }
    virtual void HideBetPanel() {}
    virtual void UpdateBetMaximumAmount() {}
    virtual void ShowBetPanel() {}
};

} // namespace ui
} // namespace blackjack
