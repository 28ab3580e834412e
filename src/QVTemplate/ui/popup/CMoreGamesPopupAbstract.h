#pragma once
#include <string>
#include <vector>

#include "QVApp/XSEngine/XSECampaign.h"
#include "QVTemplate/ui/base/layer/CPopupLayer.h"
#include "QVTemplate/ui/base/list/CTableViewSuite.h"

namespace QVTemplate { namespace controller {
class IStandardViewEvent;
class IXSControlHandler;
}} // namespace QVTemplate::controller

namespace QVTemplate { namespace ui {

class CMoreGamesPopupCellAbstract;

// The more-games popup: half a second after it is built it asks its cross-sell handler for the
// campaigns, and shows each list it is given as a grid of campaign cells; touching a cell opens
// that campaign.
class CMoreGamesPopupAbstract : public CPopupLayer, public CTableViewSuite
{
public:
    static constexpr float kAskDelay = 0.5f;
    static constexpr int kListViewTag = 1;
    static constexpr int kCellLayerTag = 2;

    static std::string s_strCCBPath;
    static CMoreGamesPopupCellAbstract* (*s_fpCreateMoreGamesPopupCell)(XSECampaign campaign);

    // Null when the popup cannot be built.
    static CMoreGamesPopupAbstract* MakePopup();

    CMoreGamesPopupAbstract();
    ~CMoreGamesPopupAbstract() override;

    using CPopupLayer::Init;
    bool Init() override;
    virtual void SetStardardViewEventListener(controller::IStandardViewEvent* listener);
    virtual void SetXSControlHandler(controller::IXSControlHandler* handler);
    // Each call rebuilds the list; an empty one takes the list away.
    virtual void RefreshList(std::vector<XSECampaign> campaigns);
    virtual void OnButtonPressed(engine::Object* sender, unsigned int tag);
    virtual engine::TableViewCell* ListCellAtIndex(engine::TableView* view, unsigned int index);
    virtual void OnListCellTouched(engine::TableView* view, engine::TableViewCell* cell);
    void OnClosePressed(engine::Object* sender, unsigned controlEvent) override;

    void GetCampaignList(float dt);
    CMoreGamesPopupCellAbstract* CreateMoreGamesCellLayer(XSECampaign campaign);

    engine::TableViewCell* tableCellAtIndex(engine::TableView* table, unsigned idx) override;
    void tableCellTouched(engine::TableView* table, engine::TableViewCell* cell) override;

    engine::TableView* GetListView() const { return m_pListView; }
    const std::vector<XSECampaign>& GetCampaigns() const { return m_vecCampaigns; }

    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

protected:
    void RemoveList();

    engine::Layer* m_pListHolder; // a child of the popup, or null
    std::vector<XSECampaign> m_vecCampaigns;
    engine::Layer* m_pTableViewLayer;
    engine::Layer* m_pDummyCellLayer;
    controller::IStandardViewEvent* m_pListener; // not owned
    engine::TableView* m_pListView;              // inside the holder
    controller::IXSControlHandler* m_pXSControlHandler; // not owned
};

}} // namespace QVTemplate::ui
