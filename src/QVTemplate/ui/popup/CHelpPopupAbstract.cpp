/*
 * Shows a help page from its layout file, with the title and scroll view bound during loading.
 * Init then moves the scroll view to its starting offset. Menu and control actions are left to the
 * base popup.
 */
#include "QVTemplate/ui/popup/CHelpPopupAbstract.h"

#include "QVTemplate/ui/base/label/CLabel.h"
#include "engine/ui/ScrollView.h"

namespace QVTemplate { namespace ui {

std::string CHelpPopupAbstract::s_strCCBPath = "ccb/HelpPopup.ccbi";

CHelpPopupAbstract* CHelpPopupAbstract::MakePopup()
{
    return CBaseLayer::MakeLayer<CHelpPopupAbstract>();
}

CHelpPopupAbstract::CHelpPopupAbstract() : m_pTitleLabel(nullptr), m_pContentScrollView(nullptr), m_pListener(nullptr)
{
}

CHelpPopupAbstract::~CHelpPopupAbstract()
{
    // Both nodes are released here to match their bindings in onAssignMember; the listener is not
    // owned and is left alone.
    QV_RELEASE_MEMBER(m_pTitleLabel);
    QV_RELEASE_MEMBER(m_pContentScrollView);
}

// The scroll view is null until the layout has been loaded, so the offset can only be set after
// AddCCBNode.
bool CHelpPopupAbstract::Init()
{
    // Without its file the popup would have no close button and hold the screen for good.
    if (!CPopupLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    // Open at the first lines of the page, not its end.
    if (m_pContentScrollView)
        m_pContentScrollView->setContentOffset(m_pContentScrollView->minContainerOffset(), false);
    // A layout without a scroll view still counts as success.
    return true;
}

void CHelpPopupAbstract::SetStardardViewEventListener(controller::IStandardViewEvent* listener)
{
    m_pListener = listener;
}

engine::MenuHandler CHelpPopupAbstract::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    // No name is handled at this level, so what the base resolves is what the layout gets.
    return CPopupLayer::onResolveMenuItemSelector(target, name);
}

engine::ControlHandler CHelpPopupAbstract::onResolveControlSelector(engine::Object* target, const char* name)
{
    return CPopupLayer::onResolveControlSelector(target, name);
}

bool CHelpPopupAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "TitleLabel", CLabel, m_pTitleLabel);
    ENGINE_BIND_MEMBER(target, name, node, "ScrollView", engine::ScrollView, m_pContentScrollView);
    return CPopupLayer::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
