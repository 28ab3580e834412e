/*
 * Shows one gift request as a list row and hands its button presses to the gifts controller of the
 * running scene. MakeLayer builds the row, and Init loads the layout before RefreshItem fills the
 * bound nodes. The row keeps no claim state of its own: it asks the controller whether a claim is
 * under way, so a row rebuilt in the middle of a claim comes up with its buttons disabled. The
 * controller is looked up at each use and may be null.
 */
#include "QVTemplate/ui/gift/CFbSendRecGiftsCellLayerAbstract.h"

#include <cstring>

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/controller/gift/CFbSendRecGiftsControllerAbstract.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/base/picture/CProfilePicSprite.h"
#include "QVTemplate/ui/scene/CFbSendRecGiftsSceneAbstract.h"
#include "QVTemplate/ui/scene/SceneParts.h"
#include "app/Config.h"
#include "engine/nodes/Sprite.h"

namespace QVTemplate { namespace ui {

std::string CFbSendRecGiftsCellLayerAbstract::s_strCCBPath = "ccb/FbSendRecGiftsCell.ccbi";

CFbSendRecGiftsCellLayerAbstract* CreateFbSendRecGiftsCellLayer(storage::CFbRequestDataPtr request, int index)
{
    return CFbSendRecGiftsCellLayerAbstract::MakeLayer(request, index);
}

CFbSendRecGiftsCellLayerAbstract* CFbSendRecGiftsCellLayerAbstract::MakeLayer(storage::CFbRequestDataPtr request,
                                                                              int index)
{
    auto* cell = new CFbSendRecGiftsCellLayerAbstract();
    // The result of Init decides what the caller gets: an autoreleased cell, or null if the base
    // layer or the layout failed.
    return AutoreleasedIf(cell, cell->Init(request, index));
}

CFbSendRecGiftsCellLayerAbstract::CFbSendRecGiftsCellLayerAbstract()
    : m_pProfilePic(nullptr), m_pDescLabel(nullptr), m_pVipSprite(nullptr), m_pAcceptBtn(nullptr),
      m_pRemoveBtn(nullptr), m_iIndex(0)
{
}

CFbSendRecGiftsCellLayerAbstract::~CFbSendRecGiftsCellLayerAbstract()
{
    QV_RELEASE_MEMBER(m_pProfilePic);
    QV_RELEASE_MEMBER(m_pDescLabel);
    QV_RELEASE_MEMBER(m_pVipSprite);
    QV_RELEASE_MEMBER(m_pAcceptBtn);
    QV_RELEASE_MEMBER(m_pRemoveBtn);
}

bool CFbSendRecGiftsCellLayerAbstract::Init(storage::CFbRequestDataPtr request, int index)
{
    // The layout must be loaded before RefreshItem, since loading it binds the labels and buttons
    // that RefreshItem fills.
    if (!CBaseLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    m_iIndex = index;
    m_spRequest = request;
    RefreshItem(request, index);
    return true;
}

void CFbSendRecGiftsCellLayerAbstract::RefreshItem(storage::CFbRequestDataPtr request, int index)
{
    // Set before the null test, so a row without a request still carries its index as tag.
    setTag(index);
    QV_LOG_DEBUG("Cellindex: %d", index);
    if (request.isNull())
        return;
    // The picture is loaded by the sender's id, for both kinds of row.
    if (m_pProfilePic)
        m_pProfilePic->LoadFbPicImage(request->GetSenderId());
    std::string text;
    // This branch is the finished state: for a gift named "Coins" the text is "You received
    // Coins!", and the accept button turns into a disabled "Sent!". The remove button is left as
    // it is, so the row can still be removed.
    if (request->GetIsRequested())
    {
        text = "You received " + request->GetGiftName() + "!";
        if (m_pAcceptBtn)
        {
            m_pAcceptBtn->SetLabelString("Sent!");
            m_pAcceptBtn->setEnabled(false);
        }
    }
    else
    {
        text = request->GetSenderName() + Config::s_strMsgFBSendRecGiftsDesc;
        // A claim under way: the row takes no second press until its answer is in.
        Poco::AutoPtr<controller::CFbSendRecGiftsControllerAbstract> controller =
            RunningSceneController(&CFbSendRecGiftsSceneAbstract::GetFbSendRecGiftsController);
        // Claims are matched by request id, not by row index, because indexes shift when the list
        // is rebuilt.
        if (!controller.isNull() && controller->IsClaimInFlight(request->GetRequestId()))
        {
            if (m_pAcceptBtn)
                m_pAcceptBtn->setEnabled(false);
            if (m_pRemoveBtn)
                m_pRemoveBtn->setEnabled(false);
        }
    }
    if (m_pDescLabel)
        m_pDescLabel->setString(text);
}

const storage::CFbRequestDataPtr& CFbSendRecGiftsCellLayerAbstract::GetFbRequestData() const { return m_spRequest; }
storage::CFbRequestDataPtr& CFbSendRecGiftsCellLayerAbstract::GetFbRequestData() { return m_spRequest; }

void CFbSendRecGiftsCellLayerAbstract::OnButtonPressed(engine::Object* sender, unsigned int)
{
    QV_LOG_DEBUG("OnButtonPressed");
    // The tag that tells the accept button from the remove button sits on the pressed node, so a
    // sender that is null or not a node is ignored.
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node)
        return;
    // Holding the controller in a local AutoPtr keeps it alive through the call, even if the press
    // changes the scene.
    Poco::AutoPtr<controller::CFbSendRecGiftsControllerAbstract> controller =
        RunningSceneController(&CFbSendRecGiftsSceneAbstract::GetFbSendRecGiftsController);
    // The press may rebuild the list and with it this cell: keep it until the call returns.
    retain();
    if (!controller.isNull())
        controller->OnCellButtonPressed(this, node->getTag(), m_iIndex);
    // Gives back the reference from retain with a delay. A plain release could destroy the cell
    // here, while its own button is still in the middle of delivering the press.
    autorelease();
}

engine::MenuHandler CFbSendRecGiftsCellLayerAbstract::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    // The handler captures the bare this pointer and adds no reference to the cell, so it must not
    // be called after the cell is gone.
    if (target == this && std::strcmp(name, "OnButtonPressed") == 0)
        return [this](engine::Object* sender) { OnButtonPressed(sender, 0); };
    return CBaseLayer::onResolveMenuItemSelector(target, name);
}

engine::ControlHandler CFbSendRecGiftsCellLayerAbstract::onResolveControlSelector(engine::Object* target,
                                                                                  const char* name)
{
    // The accept and remove buttons are menu items, so this class has no control handler of its
    // own to offer.
    return CBaseLayer::onResolveControlSelector(target, name);
}

bool CFbSendRecGiftsCellLayerAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    // Nodes are matched by the names in the layout, so renaming one there without changing it here
    // leaves its pointer null, and the code above then skips that part of the row.
    ENGINE_BIND_MEMBER(target, name, node, "ProfilePic", CProfilePicSprite, m_pProfilePic);
    ENGINE_BIND_MEMBER(target, name, node, "DescLabel", CLabel, m_pDescLabel);
    ENGINE_BIND_MEMBER(target, name, node, "VipSprite", engine::Sprite, m_pVipSprite);
    ENGINE_BIND_MEMBER(target, name, node, "AcceptBtn", CMenuItemImage, m_pAcceptBtn);
    ENGINE_BIND_MEMBER(target, name, node, "RemoveBtn", CMenuItemImage, m_pRemoveBtn);
    return CBaseLayer::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
