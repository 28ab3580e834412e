/*
 * Builds one news row from its layout and fills its two labels from a news item. MakeLayerWithData
 * creates the row, InitWithData loads the layout and then calls RefreshItem, and the labels it
 * writes to are the ones onAssignMember has bound by name. RefreshItem can be called again later
 * to show another item in the same row.
 */
#include "QVTemplate/ui/popup/CNewsPopupCellLayerAbstract.h"

#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/label/CLabel.h"

namespace QVTemplate { namespace ui {

std::string CNewsPopupCellLayerAbstract::s_strCCBPath = "ccb/NewsPopupCell.ccbi";

CNewsPopupCellLayerAbstract* CreateNewsPopupCellLayer(Poco::SharedPtr<storage::CNews> news)
{
    return CNewsPopupCellLayerAbstract::MakeLayerWithData(news);
}

CNewsPopupCellLayerAbstract* CNewsPopupCellLayerAbstract::MakeLayer()
{
    return CBaseLayer::MakeLayer<CNewsPopupCellLayerAbstract>();
}

CNewsPopupCellLayerAbstract* CNewsPopupCellLayerAbstract::MakeLayerWithData(Poco::SharedPtr<storage::CNews> news)
{
    auto* cell = new CNewsPopupCellLayerAbstract();
    // The result of InitWithData decides whether the new row is handed out, so callers get no
    // half-built row.
    return AutoreleasedIf(cell, cell->InitWithData(news));
}

CNewsPopupCellLayerAbstract::CNewsPopupCellLayerAbstract() : m_pTitleLabel(nullptr), m_pContentLabel(nullptr) {}

CNewsPopupCellLayerAbstract::~CNewsPopupCellLayerAbstract()
{
    QV_RELEASE_MEMBER(m_pTitleLabel);
    QV_RELEASE_MEMBER(m_pContentLabel);
}

bool CNewsPopupCellLayerAbstract::Init()
{
    // Loads no layout itself, so a row set up through here alone has no labels from this class and
    // RefreshItem changes nothing.
    return CBaseLayer::Init();
}

bool CNewsPopupCellLayerAbstract::InitWithData(Poco::SharedPtr<storage::CNews> news)
{
    // Calls the base Init directly, not the virtual one, so an override of Init does not run on
    // this path.
    if (!CBaseLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    // Has to follow AddCCBNode, because the labels are null until the layout is loaded. A null
    // item still counts as success and leaves the layout's own texts.
    RefreshItem(news);
    return true;
}

void CNewsPopupCellLayerAbstract::RefreshItem(Poco::SharedPtr<storage::CNews> news)
{
    // A null item keeps whatever the labels showed before.
    if (news.isNull())
        return;
    if (m_pTitleLabel)
        m_pTitleLabel->setString(news->GetTitle());
    if (m_pContentLabel)
        m_pContentLabel->setString(news->GetContent());
}

engine::MenuHandler CNewsPopupCellLayerAbstract::onResolveMenuItemSelector(engine::Object*, const char*)
{
    return nullptr;
}

engine::ControlHandler CNewsPopupCellLayerAbstract::onResolveControlSelector(engine::Object*, const char*)
{
    return nullptr;
}

bool CNewsPopupCellLayerAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    // The quoted names must match the node names in the layout; a label without a match stays
    // null, which RefreshItem allows for.
    ENGINE_BIND_MEMBER(target, name, node, "TitleLabel", CLabel, m_pTitleLabel);
    ENGINE_BIND_MEMBER(target, name, node, "ContentLabel", CLabel, m_pContentLabel);
    return CBaseLayer::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
