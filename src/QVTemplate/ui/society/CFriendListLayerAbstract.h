#pragma once
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendList.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"
#include "QVTemplate/ui/base/list/CTableViewSuite.h"
#include "QVTemplate/ui/society/CFriendListCellLayerAbstract.h"

#include <string>

namespace engine
{
class Layer;
class TableView;
} // namespace engine

namespace QVTemplate
{
namespace ui
{

// The friends screen's ranked list (the user included, in the server's order) with the buttons to
// add a friend by code and to invite Facebook friends. Everything goes to the running friends
// scene's controller.
class CFriendListLayerAbstract : public CBaseLayer, public CTableViewSuite
{
public:
    static const std::string s_strCCBPath;
    static CFriendListCellLayerAbstract* (*s_fpCreateFriendListCellLayer)(storage::CPlayer, int);

    ~CFriendListLayerAbstract() override;

    bool Init() override;
    virtual void RefreshFriendList(storage::CPlayerValueListPtr list);
    virtual void GetFriendListData(float dt);
    virtual void OnAddFrdBtnPressed();
    virtual void OnInviteFrdBtnPressed();
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;
    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;

    engine::TableView* GetListView() const { return m_pListView; }
    storage::CPlayerValueListPtr GetList() const { return m_spList; }

protected:
    storage::CPlayerValueListPtr m_spList;
    engine::Layer* m_pTableViewLayer = nullptr;
    engine::Layer* m_pDummyCellLayer = nullptr;
    engine::TableView* m_pListView = nullptr; // a child
};

CFriendListLayerAbstract* CreateFriendListLayer();

} // namespace ui
} // namespace QVTemplate
