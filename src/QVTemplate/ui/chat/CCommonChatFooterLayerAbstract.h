/*
 * Declares the lobby's chat footer, a layer that is at once the view of the chat button and the
 * listener of the chat room controller behind it. The controller comes from a replaceable
 * function, and protected TakeController ties it to this object.
 */
#pragma once
#include "QVTemplate/controller/CChatroomControllerAbstract.h"
#include "QVTemplate/controller/IChatroomListener.h"
#include "QVTemplate/ui/base/TNodeBindable.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"
#include "engine/layout/LayerLoader.h"

#include <Poco/AutoPtr.h>

#include <string>

namespace QVTemplate { namespace ui {

// The lobby's chat button with its new-message mark. It owns the lobby's chat room controller,
// so leaving the lobby ends the lobby's chat connection.
class CCommonChatFooterLayerAbstract : public CBaseLayer,
                                       public controller::IChatroomListener,
                                       public TNodeBindable<CCommonChatFooterLayerAbstract, engine::LayerLoader>
{
public:
    typedef Poco::AutoPtr<controller::CChatroomControllerAbstract> (*CreateChatroomControllerFn)();

    static std::string s_strCCBPath;
    // Shared by all footers. Set it before a footer is created, as the constructor may already
    // call it.
    static CreateChatroomControllerFn s_fpCreateChatroomController;

    CCommonChatFooterLayerAbstract();
    ~CCommonChatFooterLayerAbstract() override;

    // Forwards the engine's init, so a footer made either way gets the same set-up.
    bool init() override { return Init(); }
    bool Init() override;
    void OnReceiveChatMessage(const Poco::SharedPtr<storage::CChatMessageInfo>& message) override;
    virtual Poco::AutoPtr<controller::CChatroomControllerAbstract> CreateChatroomController();
    virtual void OnChatBtnPressed(engine::Object* sender, unsigned int tag);

    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    engine::Layer* GetNewMessageMark() const { return m_pChatBtnAnimateLayer; }
    // May hold null: there is no controller before the first press, or when the factory gives
    // none.
    const Poco::AutoPtr<controller::CChatroomControllerAbstract>& GetChatroomController() const
    {
        return m_spChatroomController;
    }

protected:
    // Replaces the current controller and moves the listener registration; a null argument just
    // drops the old one.
    void TakeController(const Poco::AutoPtr<controller::CChatroomControllerAbstract>& controller);

    // Bound from the layout and released in the destructor; null if the layout has no such node.
    engine::Layer* m_pChatBtnAnimateLayer;
    // Is 0 until OnReceiveChatMessage first loads it from the store.
    long long m_llLastReceived;
    // Read from the store in the constructor and not changed afterwards; a press writes the store
    // alone.
    bool m_bButtonPressed;
    Poco::AutoPtr<controller::CChatroomControllerAbstract> m_spChatroomController;
};

// The main menu's default footer.
CCommonChatFooterLayerAbstract* CreateChatFooterLayer();

}} // namespace QVTemplate::ui
