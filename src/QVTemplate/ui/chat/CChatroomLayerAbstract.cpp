/*
 * Shows the chat popup and passes what happens in it to one listener. Init loads the layout,
 * prepares the input box and builds the table view in code, with this layer as its data source and
 * delegate. Returned input, button presses and requests for cells all go on to m_pListener, so
 * without a listener presses do nothing and the list gets no cells. The layout's nodes may be
 * missing, so they are tested for null wherever they are used.
 */
#include "QVTemplate/ui/chat/CChatroomLayerAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/IStandardViewEvent.h"
#include "QVTemplate/ui/base/edit/CEditBox.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/layer/CBaseScene.h"
#include "QVTemplate/ui/popup/MenuTagHandler.h"
#include "engine/ui/TableView.h"

#include <cstring>

namespace QVTemplate { namespace ui {

std::string CChatroomLayerAbstract::s_strCCBPath = "ccb/ChatroomLayer.ccbi";

CChatroomLayerAbstract* CreateChatroomLayer()
{
    return CChatroomLayerAbstract::MakeLayer();
}

CChatroomLayerAbstract* CChatroomLayerAbstract::MakeLayer()
{
    return CBaseLayer::MakeLayer<CChatroomLayerAbstract>();
}

CChatroomLayerAbstract::CChatroomLayerAbstract()
    : m_pNameLabel(nullptr),
      m_pStatusLabel(nullptr),
      m_pInputEditBox(nullptr),
      m_pTableView(nullptr),
      m_pTableViewLayer(nullptr),
      m_pDummyCellLayer(nullptr),
      m_pListener(nullptr)
{
}

CChatroomLayerAbstract::~CChatroomLayerAbstract()
{
    QV_LOG_DEBUG("Begin");
    // The edit box and the table hold plain pointers to this layer. They are cleared before the
    // releases, since either object may outlive the layer if something else still holds a
    // reference.
    if (m_pInputEditBox)
        m_pInputEditBox->setDelegate(nullptr);
    if (m_pTableView)
    {
        m_pTableView->setDataSource(nullptr);
        m_pTableView->setTableDelegate(nullptr);
    }
    QV_RELEASE_MEMBER(m_pNameLabel);
    QV_RELEASE_MEMBER(m_pStatusLabel);
    QV_RELEASE_MEMBER(m_pInputEditBox);
    QV_RELEASE_MEMBER(m_pTableViewLayer);
    QV_RELEASE_MEMBER(m_pDummyCellLayer);
    QV_RELEASE_MEMBER(m_pTableView);
    QV_LOG_DEBUG("End");
}

bool CChatroomLayerAbstract::Init()
{
    // Set ahead of the base Init, so that the value is already in place while the base class sets
    // itself up.
    m_iBasePriority = kBasePriority;
    if (!CPopupLayer::Init())
        return false;
    AddCCBNode(s_strCCBPath);
    if (m_pInputEditBox)
    {
        m_pInputEditBox->setInputMode(6);
        m_pInputEditBox->setReturnType(1);
        m_pInputEditBox->setDelegate(this);
        // The layout position is kept without the scene offset. SetEditBoxEnable passes this same
        // pair again to bring the box back, so the offset is never added twice.
        m_inputHome = m_pInputEditBox->getPosition();
        m_pInputEditBox->SetPosition(m_inputHome, CBaseScene::GetRunningOffsetPos());
        m_pInputEditBox->setPlaceHolder("Enter your message here");
    }
    if (m_pNameLabel)
        m_pNameLabel->setString("");
    if (m_pStatusLabel)
        m_pStatusLabel->setString("");
    // The dummy layer in the layout serves as the measure for one row. The source is set up before
    // the table is created, because the table may ask for the cell size and count; a count of 0
    // makes the list start empty.
    InitTableViewDataSource(m_pDummyCellLayer ? m_pDummyCellLayer->getContentSize() : engine::Size(), 0);
    const engine::Size listSize = m_pTableViewLayer ? m_pTableViewLayer->getContentSize() : engine::Size();
    m_pTableView = engine::TableView::create(this, listSize);
    // Keeps a reference of the layer's own besides the one addChild takes; the destructor gives it
    // back.
    m_pTableView->retain();
    m_pTableView->setDirection(engine::ScrollView::kDirectionVertical);
    m_pTableView->setVerticalFillOrder(engine::TableView::kFillTopDown);
    m_pTableView->setTableDelegate(this);
    m_pTableView->setDelegate(this);
    m_pTableView->setTag(kListTag);
    // The table becomes a child of this layer, not of m_pTableViewLayer, which only lends its size
    // and position.
    if (m_pTableViewLayer)
        m_pTableView->setPosition(m_pTableViewLayer->getPosition());
    addChild(m_pTableView);
    return true;
}

// Changes the stored size and count without touching the table, so rows on screen stay as they are
// until a reload.
void CChatroomLayerAbstract::SetTableViewDataSource(const engine::Size& cellSize, int count)
{
    InitTableViewDataSource(cellSize, count);
}

void CChatroomLayerAbstract::ClearEditBox()
{
    if (m_pInputEditBox)
        m_pInputEditBox->setText("");
}

void CChatroomLayerAbstract::SetEditBoxEnable(bool enable)
{
    if (!m_pInputEditBox)
        return;
    if (enable)
        m_pInputEditBox->SetPosition(m_inputHome, CBaseScene::GetRunningOffsetPos());
    else
        m_pInputEditBox->SetPosition(engine::Point(kAwayPosition, kAwayPosition), engine::Point(0, 0));
    m_pInputEditBox->setVisible(enable);
    m_pInputEditBox->setEnabled(enable);
}

void CChatroomLayerAbstract::editBoxReturn(engine::EditBox* box)
{
    if (m_pListener)
        m_pListener->OnEditBoxReturn(box);
}

// The listener builds the cells; this layer knows only their size and number.
engine::TableViewCell* CChatroomLayerAbstract::tableCellAtIndex(engine::TableView* table, unsigned idx)
{
    return m_pListener ? m_pListener->ListCellAtIndex(table, idx) : nullptr;
}

void CChatroomLayerAbstract::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    if (m_pListener)
        m_pListener->OnButtonPressed(sender, tag);
    QV_LOG_DEBUG("CChatroomLayerAbstract::OnButtonPressed");
}

engine::MenuHandler CChatroomLayerAbstract::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    // The layout names its handler as text. Menu items and controls both resolve to
    // OnButtonPressed, so the listener sees one kind of press and tells the buttons apart by tag.
    if (target == this && std::strcmp(name, "OnButtonPressed") == 0)
        return MenuTagHandler<CChatroomLayerAbstract>(this, &CChatroomLayerAbstract::OnButtonPressed);
    return CPopupLayer::onResolveMenuItemSelector(target, name);
}

engine::ControlHandler CChatroomLayerAbstract::onResolveControlSelector(engine::Object* target, const char* name)
{
    if (target == this && std::strcmp(name, "OnButtonPressed") == 0)
        return ControlTagHandler<CChatroomLayerAbstract>(this, &CChatroomLayerAbstract::OnButtonPressed);
    return CPopupLayer::onResolveControlSelector(target, name);
}

bool CChatroomLayerAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "NameLabel", CLabel, m_pNameLabel);
    ENGINE_BIND_MEMBER(target, name, node, "StatusLabel", CLabel, m_pStatusLabel);
    ENGINE_BIND_MEMBER(target, name, node, "InputEditBox", CEditBox, m_pInputEditBox);
    ENGINE_BIND_MEMBER(target, name, node, "TableViewLayer", engine::Layer, m_pTableViewLayer);
    ENGINE_BIND_MEMBER(target, name, node, "DummyCellLayer", engine::Layer, m_pDummyCellLayer);
    return CPopupLayer::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
