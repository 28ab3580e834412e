#pragma once
#include "QVTemplate/storage/model/game/CSociety.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"
#include "QVTemplate/ui/base/list/CTableViewSuite.h"
#include "QVTemplate/ui/lobby/COnlinePlayerCellLayerAbstract.h"

#include <Poco/SharedPtr.h>

#include <string>
#include <vector>

namespace engine
{
class Layer;
class TableView;
} // namespace engine

namespace QVTemplate
{
namespace ui
{

// A page of the main menu: the society list the server gives the user, a row opening that
// player's profile. It asks the main menu's society controller for the list on entering the stage.
class COnlinePlayerLayerAbstract : public CBaseLayer, public CTableViewSuite
{
public:
    typedef Poco::SharedPtr<std::vector<storage::CSociety>> CSocietyListPtr;

    static const std::string s_strCCBPath;
    static COnlinePlayerCellLayerAbstract* (*s_fpCreateOnlinePlayerCellLayer)(storage::CSociety);

    ~COnlinePlayerLayerAbstract() override;

    bool Init() override;
    void onEnter() override;
    virtual void RefreshUserList(CSocietyListPtr users);
    virtual COnlinePlayerCellLayerAbstract* CreateOnlinePlayerCellLayer(storage::CSociety society);
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    CSocietyListPtr GetUserList() const { return m_spUsers; }
    engine::TableView* GetListView() const { return m_pListView; }

protected:
    engine::TableView* m_pListView = nullptr; // a child
    CSocietyListPtr m_spUsers;
    engine::Layer* m_pTableViewLayer = nullptr;
    engine::Layer* m_pDummyCellLayer = nullptr;
};

COnlinePlayerLayerAbstract* CreateOnlinePlayerLayer();

} // namespace ui
} // namespace QVTemplate
