/*
 * Builds the popup that offers one gift to the whole table and passes its button presses on.
 * MakePopup constructs the object and runs Init, which loads the layout first and then fills the
 * bound picture and label from the item. The listener is attached separately afterwards, and a
 * press without one is dropped.
 */
#include "QVTemplate/ui/gift/CGiftForTablePopupAbstract.h"

#include <cstring>

#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/label/CLabel.h"
#include "QVTemplate/ui/gift/GiftImagePath.h"
#include "QVTemplate/ui/popup/MenuTagHandler.h"
#include "QVTemplate/utils/CCommonUtil.h"
#include "app/Config.h"
#include "engine/nodes/Sprite.h"

namespace QVTemplate { namespace ui {

std::string CGiftForTablePopupAbstract::s_strCCBPath = "ccb/GiftForTablePopup.ccbi";

CGiftForTablePopupAbstract* CGiftForTablePopupAbstract::MakePopup(const Poco::SharedPtr<storage::CItem>& item)
{
    auto* popup = new CGiftForTablePopupAbstract();
    return AutoreleasedIf(popup, popup->Init(item));
}

// Both placeholders are %d to suit the int id that Init passes. The folder name is read once here,
// so a later change of the setting does not reach an existing popup.
CGiftForTablePopupAbstract::CGiftForTablePopupAbstract()
    : m_pListener(nullptr),
      m_strImagePathFormat("media/" + Config::s_strCommonImgFolderName + "/common/gift/%d/%d_1.png"),
      m_pGiftSprite(nullptr),
      m_pGiftNameLabel(nullptr)
{
}

CGiftForTablePopupAbstract::~CGiftForTablePopupAbstract()
{
    QV_RELEASE_MEMBER(m_pGiftSprite);
    QV_RELEASE_MEMBER(m_pGiftNameLabel);
}

bool CGiftForTablePopupAbstract::Init(const Poco::SharedPtr<storage::CItem>& item)
{
    if (!CPopupLayer::Init() || !AddCCBNode(s_strCCBPath))
        return false;
    // A null item does not stop the popup: it is built with id 0 and an empty name.
    const int itemId = item ? item->GetIid() : 0;
    utils::CCommonUtil::SetSpriteTexture(m_pGiftSprite, GiftImagePath(m_strImagePathFormat, itemId), std::string());
    if (m_pGiftNameLabel)
        m_pGiftNameLabel->setString(item ? item->GetName() : std::string());
    return true;
}

void CGiftForTablePopupAbstract::SetStardardViewEventListener(controller::IStandardViewEvent* listener)
{
    // Stored here for button presses and handed to the base popup as well. The raw pointer is
    // kept, so the listener must outlive its use here or be replaced first.
    m_pListener = listener;
    SetPopupListener(listener);
}

void CGiftForTablePopupAbstract::OnButtonPressed(engine::Object* sender, unsigned int tag)
{
    if (m_pListener)
        m_pListener->OnButtonPressed(sender, tag);
}

engine::MenuHandler CGiftForTablePopupAbstract::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    if (target == this && std::strcmp(name, "OnButtonPressed") == 0)
        return MenuTagHandler(this, &CGiftForTablePopupAbstract::OnButtonPressed);
    return CPopupLayer::onResolveMenuItemSelector(target, name);
}

bool CGiftForTablePopupAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "GiftSprite", engine::Sprite, m_pGiftSprite);
    ENGINE_BIND_MEMBER(target, name, node, "GiftNameLabel", CLabel, m_pGiftNameLabel);
    return CPopupLayer::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
