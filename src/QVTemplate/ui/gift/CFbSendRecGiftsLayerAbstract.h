#pragma once
#include <string>

#include <Poco/AutoPtr.h>

#include "QVTemplate/storage/model/popup/CFbRequestDataList.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"
#include "QVTemplate/ui/base/list/CTableViewSuite.h"

namespace QVTemplate { namespace ui {

class CFbSendRecGiftsCellLayerAbstract;
class CMenuItemImage;

// The Facebook gifts screen's list of received requests with the accept-all (1000), send (1001)
// and Facebook (1002) buttons; every button goes to the running scene's controller. The first
// fetch starts on the frame after the layer is built, once the scene is in place.
class CFbSendRecGiftsLayerAbstract : public CBaseLayer, public CTableViewSuite
{
public:
    typedef CFbSendRecGiftsCellLayerAbstract* (*FpCreateFbSendRecGiftsCellLayer)(storage::CFbRequestDataPtr, int);

    static constexpr int kListViewTag = 1;
    static constexpr int kCellLayerTag = 2;

    static std::string s_strCCBPath;
    static FpCreateFbSendRecGiftsCellLayer s_fpCreateFbSendRecGiftsCellLayer;

    CFbSendRecGiftsLayerAbstract();
    ~CFbSendRecGiftsLayerAbstract() override;

    bool Init() override;
    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    virtual void RefreshFbRequestList(Poco::AutoPtr<storage::CFbRequestDataList> list);
    virtual void OnButtonPressed(engine::Object* sender, unsigned int tag);
    virtual void GetFbRequest(float dt);
    void tableCellTouched(engine::TableView* view, engine::TableViewCell* cell) override;
    engine::TableViewCell* tableCellAtIndex(engine::TableView* view, unsigned idx) override;

    engine::TableView* GetListView() const { return m_pListView; }
    engine::Layer* GetHaveRecordLayer() const { return m_pHaveRecordLayer; }
    engine::Layer* GetNoRecordLayer() const { return m_pNoRecordLayer; }
    CMenuItemImage* GetAcceptAllBtn() const { return m_pAcceptAllBtn; }
    CMenuItemImage* GetSendBtn() const { return m_pSendBtn; }
    CMenuItemImage* GetFbBtn() const { return m_pFbBtn; }

protected:
    // No requests to show: the empty look without buttons.
    void ShowNoRecord();
    void RemoveList();

    storage::CFbRequestDataVectorPtr m_spRequests;
    engine::Layer* m_pListContainer; // a child of the layer
    engine::TableView* m_pListView;  // inside the container
    engine::Layer* m_pTableViewLayer;
    engine::Layer* m_pDummyCellLayer;
    engine::Layer* m_pHaveRecordLayer;
    engine::Layer* m_pNoRecordLayer;
    CMenuItemImage* m_pAcceptAllBtn;
    CMenuItemImage* m_pSendBtn;
    CMenuItemImage* m_pFbBtn;
};

CFbSendRecGiftsLayerAbstract* CreateFbSendRecGiftsLayer();

}} // namespace QVTemplate::ui
