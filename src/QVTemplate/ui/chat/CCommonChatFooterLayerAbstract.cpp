/*
 * Runs the lobby's chat button and decides when its chat room controller comes into being. If the
 * stored flag says the button was pressed before, the constructor creates the controller at once;
 * otherwise OnChatBtnPressed does. TakeController is the one place that installs a controller and
 * moves the listener registration to it. Incoming messages come back through OnReceiveChatMessage,
 * which sets the new-message mark from two values in the user defaults.
 */
#include "QVTemplate/ui/chat/CCommonChatFooterLayerAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVTemplate/manager/CCore.h"

#include <cstring>

namespace QVTemplate { namespace ui {

std::string CCommonChatFooterLayerAbstract::s_strCCBPath = "ccb/CommonChatFooterLayer.ccbi";
CCommonChatFooterLayerAbstract::CreateChatroomControllerFn
    CCommonChatFooterLayerAbstract::s_fpCreateChatroomController = &controller::CreateChatroomController;

namespace
{
// Null when there is no core, so the callers test the result and go on without stored values.
Poco::SharedPtr<QVFramework::IQVUserDefault> Store()
{
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    return core ? core->GetUserDefault() : Poco::SharedPtr<QVFramework::IQVUserDefault>();
}
} // namespace

CCommonChatFooterLayerAbstract* CreateChatFooterLayer()
{
    return CBaseLayer::MakeLayer<CCommonChatFooterLayerAbstract>();
}

CCommonChatFooterLayerAbstract::CCommonChatFooterLayerAbstract()
    : m_pChatBtnAnimateLayer(nullptr), m_llLastReceived(0), m_bButtonPressed(true)
{
    // The flag starts as true, so without a store the footer acts as if the button had been
    // pressed before.
    Poco::SharedPtr<QVFramework::IQVUserDefault> store = Store();
    if (store)
        store->GetBool(QVFramework::eUSERDEFAULT_CHAT_BUTTON_PRESSED, m_bButtonPressed);
    // The lobby's room is joined in the background until the popup is asked for.
    if (m_bButtonPressed)
        TakeController(CreateChatroomController());
}

CCommonChatFooterLayerAbstract::~CCommonChatFooterLayerAbstract()
{
    // The controller is reference counted and may outlive the footer, so it must not keep a
    // pointer to a destroyed listener.
    if (m_spChatroomController)
        m_spChatroomController->SetChatroomListener(nullptr);
    QV_RELEASE_MEMBER(m_pChatBtnAnimateLayer);
}

void CCommonChatFooterLayerAbstract::TakeController(
    const Poco::AutoPtr<controller::CChatroomControllerAbstract>& controller)
{
    // The old controller is detached first, or it could go on reporting messages here if something
    // else keeps it alive.
    if (m_spChatroomController)
        m_spChatroomController->SetChatroomListener(nullptr);
    m_spChatroomController = controller;
    if (m_spChatroomController)
    {
        m_spChatroomController->SetChatroomListener(this);
        m_spChatroomController->SetServerInitCall(m_bButtonPressed);
    }
}

Poco::AutoPtr<controller::CChatroomControllerAbstract> CCommonChatFooterLayerAbstract::CreateChatroomController()
{
    // A null function pointer gives a null controller, which TakeController accepts: the footer
    // then has no chat room.
    return s_fpCreateChatroomController ? s_fpCreateChatroomController()
                                        : Poco::AutoPtr<controller::CChatroomControllerAbstract>();
}

bool CCommonChatFooterLayerAbstract::Init()
{
    if (!CBaseLayer::Init())
        return false;
    AddCCBNode(s_strCCBPath);
    if (m_pChatBtnAnimateLayer)
        m_pChatBtnAnimateLayer->setVisible(!m_bButtonPressed);
    return true;
}

void CCommonChatFooterLayerAbstract::OnChatBtnPressed(engine::Object* /*sender*/, unsigned int /*tag*/)
{
    QV_LOG_DEBUG("CCommonChatFooterLayerAbstract::OnChatBtnPressed");
    if (m_pChatBtnAnimateLayer)
        m_pChatBtnAnimateLayer->setVisible(false);
    Poco::SharedPtr<QVFramework::IQVUserDefault> store = Store();
    if (store)
    {
        store->SetInt64(QVFramework::eUSERDEFAULT_CHAT_LAST_READ, m_llLastReceived);
        store->SetBool(QVFramework::eUSERDEFAULT_CHAT_BUTTON_PRESSED, true);
    }
    if (m_bButtonPressed)
    {
        if (m_spChatroomController)
            m_spChatroomController->ShowChatroom();
    }
    else
    {
        // The first press ever: a room of its own that opens as soon as its address arrives.
        TakeController(CreateChatroomController());
    }
    if (m_spChatroomController)
        m_spChatroomController->SetServerInitCall(m_bButtonPressed);
}

// The message itself is not read: both values come from the store, so the mark is right only if
// the new last-received value is stored before this call. With 100 as last read and 120 as last
// received the mark shows; with both at 120 it hides. Without a store both are 0 and it hides too.
void CCommonChatFooterLayerAbstract::OnReceiveChatMessage(const Poco::SharedPtr<storage::CChatMessageInfo>& /*message*/)
{
    long long lastRead = 0;
    m_llLastReceived = 0;
    Poco::SharedPtr<QVFramework::IQVUserDefault> store = Store();
    if (store)
    {
        store->GetInt64(QVFramework::eUSERDEFAULT_CHAT_LAST_READ, lastRead);
        store->GetInt64(QVFramework::eUSERDEFAULT_CHAT_LAST_RECEIVED, m_llLastReceived);
    }
    if (m_pChatBtnAnimateLayer)
        m_pChatBtnAnimateLayer->setVisible(lastRead < m_llLastReceived);
}

engine::MenuHandler CCommonChatFooterLayerAbstract::onResolveMenuItemSelector(engine::Object* target, const char* name)
{
    // Other names get an empty handler; the base class is not asked.
    if (target == this && std::strcmp(name, "OnChatBtnPressed") == 0)
        return [this](engine::Object* sender) { OnChatBtnPressed(sender, 0); };
    return engine::MenuHandler();
}

engine::ControlHandler CCommonChatFooterLayerAbstract::onResolveControlSelector(engine::Object* target,
                                                                                const char* name)
{
    if (target == this && std::strcmp(name, "OnChatBtnPressed") == 0)
        return [this](engine::Object* sender, unsigned int events) { OnChatBtnPressed(sender, events); };
    return engine::ControlHandler();
}

bool CCommonChatFooterLayerAbstract::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "ChatBtnAnimateLayer", engine::Layer, m_pChatBtnAnimateLayer);
    return CBaseLayer::onAssignMember(target, name, node);
}

}} // namespace QVTemplate::ui
