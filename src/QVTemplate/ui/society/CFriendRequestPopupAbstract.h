#pragma once
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendList.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"
#include "QVTemplate/ui/base/list/CTableViewSuite.h"
#include "QVTemplate/ui/society/CFriendRequestCellPopupAbstract.h"

#include <string>

namespace engine
{
class Label;
class Layer;
class TableView;
} // namespace engine

namespace QVTemplate
{
namespace ui
{

// The players asking to be the user's friends, each row with accept and decline. The list is
// shared with the controller, which removes the answered rows.
class CFriendRequestPopupAbstract : public CPopupLayer, public CTableViewSuite
{
public:
    static const std::string s_strCCBPath;
    static CFriendRequestCellPopupAbstract* (*s_fpCreateFriendRequestCellPopup)(
        const storage::CPlayer&, controller::IFriendRequestPopupControlHandler*);

    ~CFriendRequestPopupAbstract() override;

    static CFriendRequestPopupAbstract* MakePopup(storage::CPlayerValueListPtr list,
                                                  controller::IFriendRequestPopupControlHandler* handler);
    using CPopupLayer::Init;
    virtual bool Init(storage::CPlayerValueListPtr list,
                      controller::IFriendRequestPopupControlHandler* handler);
    virtual void SetPopupControlHandler(controller::IFriendRequestPopupControlHandler* handler)
    {
        m_pHandler = handler;
    }
    // The name the controller's popup holder uses: it clears the handler when it lets the popup go.
    void SetHandler(controller::IFriendRequestPopupControlHandler* handler)
    {
        SetPopupControlHandler(handler);
    }
    virtual void RefreshList(storage::CPlayerValueListPtr list);
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    void OnClosePressed(engine::Object* sender, unsigned controlEvent) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    engine::TableView* GetGridView() const { return m_pGridView; }
    engine::Label* GetFriendNoLabel() const { return m_pFriendNoLabel; }

protected:
    storage::CPlayerValueListPtr m_spList;
    controller::IFriendRequestPopupControlHandler* m_pHandler = nullptr; // not owned
    engine::TableView* m_pGridView = nullptr;                            // a child
    engine::Layer* m_pTableViewLayer = nullptr;
    engine::Layer* m_pDummyCellLayer = nullptr;
    engine::Label* m_pFriendNoLabel = nullptr;
};

} // namespace ui
} // namespace QVTemplate
