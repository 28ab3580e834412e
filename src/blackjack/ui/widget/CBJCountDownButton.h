#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "engine/layout/MenuItemImageLoader.h"

namespace engine
{
class Node;
class Sprite;
} // namespace engine

namespace QVTemplate
{
namespace ui
{
class CPopupLayer;
}
} // namespace QVTemplate

namespace blackjack
{
namespace ui
{

class CBJDefaultFontLabel;

// A button that counts seconds down on a badge and, inside a popup, presses itself when the
// count has shown 0.
class CBJCountDownButton
    : public QVTemplate::ui::CMenuItemImage,
      public QVTemplate::ui::TNodeBindable<CBJCountDownButton, engine::MenuItemImageLoader>
{
public:
    // Without images or labels; null when initialisation fails.
    static CBJCountDownButton* create();

    // Presets the count; starts nothing.
    virtual void SetTimeout(const int& seconds);
    int GetTimeout() const { return m_iSecondsLeft; }

    void ShowCountDown(int seconds);
    void UpdateCountLabel(float elapsed);

    void onEnter() override;
    void onExit() override;

    // The nearest popup layer above node (its parent first), or null.
    static QVTemplate::ui::CPopupLayer* GetPopupLayer(engine::Node* node);

private:
    int m_iSecondsLeft = 0;
    engine::Sprite* m_pBadge = nullptr;
    CBJDefaultFontLabel* m_pCountLabel = nullptr;
};

} // namespace ui
} // namespace blackjack
