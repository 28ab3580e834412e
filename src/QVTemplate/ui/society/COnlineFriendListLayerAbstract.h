#pragma once
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendList.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"
#include "QVTemplate/ui/base/list/CTableViewSuite.h"
#include "QVTemplate/ui/society/COnlineFriendListCellLayerAbstract.h"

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

// The friends at a table now, one row each with the room, its buy-in and a join button; a new list
// view at every non-empty list, none for an empty one.
class COnlineFriendListLayerAbstract : public CBaseLayer, public CTableViewSuite
{
public:
    static const std::string s_strCCBPath;
    static COnlineFriendListCellLayerAbstract* (*s_fpCreateOnlineFriendListCellLayer)(
        std::string, std::string, std::string, std::string, int, long long, int, int, Json::Value);

    ~COnlineFriendListLayerAbstract() override;

    bool Init() override;
    virtual void RefreshOnlineFriendList(storage::CPlayerValueListPtr list);
    virtual void GetFriendListData(float dt);
    virtual void GetDisplayInfo(std::string& roomName, std::string& buyInText,
                                const storage::CPlayer& player);
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    engine::TableView* GetListView() const { return m_pListView; }

protected:
    storage::CPlayerValueListPtr m_spList;
    engine::Layer* m_pContainer = nullptr; // a child holding the list view
    engine::Layer* m_pTableViewLayer = nullptr;
    engine::Layer* m_pDummyCellLayer = nullptr;
    engine::TableView* m_pListView = nullptr;
};

COnlineFriendListLayerAbstract* CreateOnlineFriendListLayer();

} // namespace ui
} // namespace QVTemplate
