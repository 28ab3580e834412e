#pragma once
#include "QVTemplate/ui/base/list/CTableViewSuite.h"
#include "QVTemplate/ui/profile/CPlayerProfileTabLayer.h"

#include <string>

namespace engine
{
class Label;
} // namespace engine

namespace QVTemplate
{
namespace ui
{

class CMenuItemImage;

// A profile tab showing a grid: its layout places the grid ("TableViewLayer"), sizes a cell
// ("DummyCellLayer"), names the player ("PlayerNameLabel") and holds its own tab button, shown
// chosen and disabled.
class CPlayerProfileGridTabLayer : public CPlayerProfileTabLayer, public CTableViewSuite
{
public:
    static constexpr int kListViewTag = 1;
    static constexpr int kCellLayerTag = 2;

    ~CPlayerProfileGridTabLayer() override;

    bool Init() override;
    void UpdateData() override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    engine::TableView* GetGridView() const { return m_pGridView; }
    engine::Label* GetPlayerNameLabel() const { return m_pPlayerNameLabel; }
    CMenuItemImage* GetOwnTab() const { return m_pOwnTab; }

protected:
    // tabMember: the layout name of this tab's own button.
    explicit CPlayerProfileGridTabLayer(const char* tabMember);
    // Base set-up, the layout, the player and the controller; the own tab button chosen.
    bool InitTab(storage::CPlayerPtr player, IProfilePopupControlHandler* handler, const std::string& layout);
    // Sizes the data source to count cells of the dummy cell's size and reloads the grid, made over
    // the list area the first time (it takes the popup's touch priority on the next frame).
    void ShowGrid(int count);
    // A cell of the grid holding the row (tag 2); a reused cell is emptied first.
    static engine::TableViewCell* CellWith(engine::TableView* grid, engine::Node* row);

    engine::TableView* m_pGridView = nullptr; // a child: the child list owns it
    engine::Label* m_pPlayerNameLabel = nullptr;
    CMenuItemImage* m_pOwnTab = nullptr;
    engine::Layer* m_pTableViewLayer = nullptr;
    engine::Layer* m_pDummyCellLayer = nullptr;

private:
    const char* m_szTabMember;
};

} // namespace ui
} // namespace QVTemplate
