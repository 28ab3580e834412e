/*
 * Fills the gift request list from a controller's answer and shows either the list or an empty
 * look. Init loads the layout, whose named nodes arrive through onAssignMember, and schedules
 * GetFbRequest, which asks the running scene's controller for data. The answer comes in through
 * RefreshFbRequestList, which keeps the records in m_spRequests and builds a new table view; that
 * view then pulls its rows from tableCellAtIndex. Button presses go to the same controller, which
 * is looked up anew for each call instead of being stored.
 */
#include "QVTemplate/ui/gift/CFbSendRecGiftsLayerAbstract.h"

#include <cstring>

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/gift/CFbSendRecGiftsControllerAbstract.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/gift/CFbSendRecGiftsCellLayerAbstract.h"
#include "QVTemplate/ui/popup/ListCells.h"
#include "QVTemplate/ui/scene/CFbSendRecGiftsSceneAbstract.h"
#include "QVTemplate/ui/scene/SceneParts.h"

namespace QVTemplate { namespace ui {

// Init reads this when a layer is built, so a replacement path has to be set before that.
std::string CFbSendRecGiftsLayerAbstract::s_strCCBPath = "ccb/FbSendRecGifts.ccbi";
// Replaceable factory for the row content. It may be null or return null; tableCellAtIndex then
// hands back a cell without content.
CFbSendRecGiftsLayerAbstract::FpCreateFbSendRecGiftsCellLayer
    CFbSendRecGiftsLayerAbstract::s_fpCreateFbSendRecGiftsCellLayer = &CreateFbSendRecGiftsCellLayer;

CFbSendRecGiftsLayerAbstract* CreateFbSendRecGiftsLayer()
{
    return CBaseLayer::MakeLayer<CFbSendRecGiftsLayerAbstract>();
}

CFbSendRecGiftsLayerAbstract::CFbSendRecGiftsLayerAbstract()
    : m_pListContainer(nullptr), m_pListView(nullptr), m_pTableViewLayer(nullptr), m_pDummyCellLayer(nullptr),
      m_pHaveRecordLayer(nullptr), m_pNoRecordLayer(nullptr), m_pAcceptAllBtn(nullptr), m_pSendBtn(nullptr),
      m_pFbBtn(nullptr)
{
}

CFbSendRecGiftsLayerAbstract::~CFbSendRecGiftsLayerAbstract()
{
    // These seven pointers are the ones bound in onAssignMember. The list container and its table
    // view are not released here because they belong to the node tree.
    QV_RELEASE_MEMBER(m_pTableViewLayer);
    QV_RELEASE_MEMBER(m_pDummyCellLayer);
    QV_RELEASE_MEMBER(m_pHaveRecordLayer);
    QV_RELEASE_MEMBER(m_pNoRecordLayer);
    QV_RELEASE_MEMBER(m_pAcceptAllBtn);
    QV_RELEASE_MEMBER(m_pSendBtn);
    QV_RELEASE_MEMBER(m_pFbBtn);
}

bool CFbSendRecGiftsLayerAbstract::Init()
{
    // The base must be set up before the layout is added. If either step fails, nothing is
    // scheduled and the caller gets false.
    if (!CBaseLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    scheduleOnce(&CFbSendRecGiftsLayerAbstract::GetFbRequest, 0.0f);
    return true;
}

void CFbSendRecGiftsLayerAbstract::GetFbRequest(float)
{
    QV_LOG_DEBUG("CFbSendRecGiftsLayerAbstract::GetFbRequest");
    Poco::AutoPtr<controller::CFbSendRecGiftsControllerAbstract> controller =
        RunningSceneController(&CFbSendRecGiftsSceneAbstract::GetFbSendRecGiftsController);
    if (!controller.isNull())
        controller->GetFbRequest();
}

// Changes visibility and nothing else, so it can run at any time, even when the layout lacks some
// of these nodes. Taking the rows down is the job of RemoveList.
void CFbSendRecGiftsLayerAbstract::ShowNoRecord()
{
    if (m_pHaveRecordLayer)
        m_pHaveRecordLayer->setVisible(false);
    if (m_pNoRecordLayer)
        m_pNoRecordLayer->setVisible(true);
    for (CMenuItemImage* button : {m_pAcceptAllBtn, m_pSendBtn, m_pFbBtn})
        if (button)
            button->setVisible(false);
}

void CFbSendRecGiftsLayerAbstract::RemoveList()
{
    if (!m_pListContainer)
        return;
    // The table view sits inside the container, so removing the container can destroy both. Both
    // pointers are cleared together to keep GetListView from returning a dead view.
    m_pListContainer->removeFromParentAndCleanup(true);
    m_pListContainer = nullptr;
    m_pListView = nullptr;
}

void CFbSendRecGiftsLayerAbstract::RefreshFbRequestList(Poco::AutoPtr<storage::CFbRequestDataList> list)
{
    QV_LOG_DEBUG("Begin");
    if (list.isNull())
    {
        ShowNoRecord();
        QV_LOG_DEBUG("End");
        return;
    }
    // Kept in a member because the table view asks for rows after this method has returned, for
    // example while scrolling.
    m_spRequests = list->GetFbRequestDataList();
    // A missing vector and an empty one count as the same case: the old rows go away and the empty
    // look appears.
    if (m_spRequests.isNull() || m_spRequests->empty())
    {
        ShowNoRecord();
        RemoveList();
        QV_LOG_DEBUG("End");
        return;
    }
    if (m_pHaveRecordLayer)
        m_pHaveRecordLayer->setVisible(true);
    if (m_pNoRecordLayer)
        m_pNoRecordLayer->setVisible(false);
    if (m_pAcceptAllBtn)
        m_pAcceptAllBtn->setVisible(true);
    if (m_pSendBtn)
        m_pSendBtn->setVisible(true);
    if (m_pFbBtn)
        m_pFbBtn->setVisible(false);
    // The previous list goes first; otherwise the new container would be stacked on top of the old
    // one.
    RemoveList();

    // The row size comes from the layout's sample cell, or from the inherited m_cellSize if there
    // is none. The row count is fixed here: 12 records give 12 rows until the next refresh.
    InitTableViewDataSource(m_pDummyCellLayer ? m_pDummyCellLayer->getContentSize() : m_cellSize,
                            static_cast<int>(m_spRequests->size()));
    m_pListView = MakeGridList(this, m_pTableViewLayer, kListViewTag);
    QV_LOG_DEBUG("m_pTableViewLayer content size: %f x %f", m_pListView->getViewSize().width,
                 m_pListView->getViewSize().height);
    m_pListContainer = engine::Layer::create();
    m_pListContainer->addChild(m_pListView);
    addChild(m_pListContainer);
    // Rows are created through tableCellAtIndex, so the records, the row size and the count must
    // be in place before this call.
    m_pListView->reloadData();
    // Next frame: the list takes the layer's touch priority.
    scheduleOnce(&CBaseLayer::resetChildrenTouchPriority, 0.0f);
    QV_LOG_DEBUG("End");
}

engine::TableViewCell* CFbSendRecGiftsLayerAbstract::tableCellAtIndex(engine::TableView* view, unsigned idx)
{
    QV_LOG_DEBUG("cell iIdx: %d", static_cast<int>(idx));
    engine::TableViewCell* cell = ReusableCell(view);
    // The index is checked against the records held now. With 3 records, index 2 gets content and
    // index 3 yields a bare cell instead of reading past the end.
    if (!m_spRequests.isNull() && idx < m_spRequests->size() && s_fpCreateFbSendRecGiftsCellLayer)
        if (CFbSendRecGiftsCellLayerAbstract* item =
                s_fpCreateFbSendRecGiftsCellLayer((*m_spRequests)[idx], static_cast<int>(idx)))
            cell->addChild(item, 0, kCellLayerTag);
    return cell;
}

// A tap on a row is logged and has no other effect; a null cell is logged as -1.
void CFbSendRecGiftsLayerAbstract::tableCellTouched(engine::TableView*, engine::TableViewCell* cell)
{
    QV_LOG_DEBUG("cell touched at index: %i", cell ? static_cast<int>(cell->getIdx()) : -1);
}

void CFbSendRecGiftsLayerAbstract::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    QV_LOG_DEBUG("OnButtonPressed");
    Poco::AutoPtr<controller::CFbSendRecGiftsControllerAbstract> controller =
        RunningSceneController(&CFbSendRecGiftsSceneAbstract::GetFbSendRecGiftsController);
    if (!controller.isNull())
        controller->OnButtonPressed(sender, tag);
}

engine::MenuHandler CFbSendRecGiftsLayerAbstract::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    // The handler holds a plain pointer to this layer, so it must not be called after the layer is
    // gone. Other names or targets go to the base class.
    if (target == this && std::strcmp(name, "OnButtonPressed") == 0)
        return [this](engine::Object* sender) { OnButtonPressed(sender, 0); };
    return CBaseLayer::onResolveMenuItemSelector(target, name);
}

engine::ControlHandler CFbSendRecGiftsLayerAbstract::onResolveControlSelector(engine::Object* target, const char* name)
{
    return CBaseLayer::onResolveControlSelector(target, name);
}

// Each string must match the node name in the layout exactly. A node the layout does not have
// leaves its pointer null, which is why the other methods test before use.
bool CFbSendRecGiftsLayerAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "TableViewLayer", engine::Layer, m_pTableViewLayer);
    ENGINE_BIND_MEMBER(target, name, node, "DummyCellLayer", engine::Layer, m_pDummyCellLayer);
    ENGINE_BIND_MEMBER(target, name, node, "HaveRecordLayer", engine::Layer, m_pHaveRecordLayer);
    ENGINE_BIND_MEMBER(target, name, node, "NoRecordLayer", engine::Layer, m_pNoRecordLayer);
    ENGINE_BIND_MEMBER(target, name, node, "AcceptAllBtn", CMenuItemImage, m_pAcceptAllBtn);
    ENGINE_BIND_MEMBER(target, name, node, "SendBtn", CMenuItemImage, m_pSendBtn);
    ENGINE_BIND_MEMBER(target, name, node, "FbBtn", CMenuItemImage, m_pFbBtn);
    return CBaseLayer::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
