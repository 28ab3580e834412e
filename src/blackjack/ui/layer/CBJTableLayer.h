#pragma once
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "blackjack/ui/widget/CBJBaseLayer.h"
#include "engine/layout/LayerLoader.h"

namespace engine
{
class Label;
class Scale9Sprite;
class Sprite;
} // namespace engine

namespace blackjack
{
namespace ui
{

// The table's information plate: the felt of the table's style and the room's minimum bet.
class CBJTableLayer : public CBJBaseLayer, public QVTemplate::ui::TNodeBindable<CBJTableLayer, engine::LayerLoader>
{
public:
    CBJTableLayer();
    ~CBJTableLayer() override;

    virtual bool init() override;
    void onEnter() override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    // The felt, the minimum-bet text and the plate's width, from the view controller's table.
    void RefreshTableInfo();

    engine::Sprite* GetTableBg() const { return m_pTableBg; }
    engine::Scale9Sprite* GetMinBetBg() const { return m_pMinBetBg9Sprite; }
    engine::Label* GetMinBetLabel() const { return m_pMinBetLabel; }

private:
    bool m_bEntered;
    engine::Sprite* m_pTableBg;
    engine::Scale9Sprite* m_pMinBetBg9Sprite;
    engine::Label* m_pMinBetLabel;
};

} // namespace ui
} // namespace blackjack
