#pragma once
#include <string>

#include "QVTemplate/ui/base/layer/CPopupLayer.h"

namespace engine {
class ControlButton;
class Layer;
} // namespace engine
namespace QVTemplate { namespace controller { class IStandardViewEvent; } }

namespace QVTemplate { namespace ui {

class CLabel;
class CMenuItemImage;

// The generic popup's view: the message layout (title, message, a Yes/No or an OK row, an
// optional close button) or any layout file whose items report their presses by their tags.
class CGenericPopup : public CPopupLayer
{
public:
    static std::string s_strCCBPath;

    // Null when the popup cannot be built; a message layout that cannot be read still gives a
    // popup, with its members empty.
    static CGenericPopup* MakeMessagePopup(int basePriority);
    // The same from another message layout with the same member names (a game's own buttons).
    static CGenericPopup* MakeMessagePopupWithCCB(const std::string& path, int basePriority);
    // Null when the file cannot be read.
    static CGenericPopup* MakePopupWithCCB(std::string path, int basePriority);

    CGenericPopup();
    ~CGenericPopup() override;

    virtual bool InitWithCCB(std::string path, int basePriority);
    virtual bool InitMessagePopup(int basePriority);
    virtual bool InitMessagePopupWithCCB(const std::string& path, int basePriority);
    virtual void SetStardardViewEventListener(controller::IStandardViewEvent* listener);
    virtual void SetBackgroundWithCloseButton(bool withClose);

    virtual engine::Layer* GetBackgroundWithClose() const { return m_pBackgroundWithClose; }
    virtual engine::Layer* GetBackgroundNoClose() const { return m_pBackgroundNoClose; }
    virtual engine::Layer* GetDecisionMenu() const { return m_pDecisionMenu; }
    virtual engine::Layer* GetConfirmMenu() const { return m_pConfirmMenu; }
    virtual CLabel* GetTitleLabel() const { return m_pTitleLabel; }
    virtual CLabel* GetMessageLabel() const { return m_pMessageLabel; }
    virtual CMenuItemImage* GetYesButton() const { return m_pYesButton; }
    virtual CMenuItemImage* GetNoButton() const { return m_pNoButton; }
    virtual CMenuItemImage* GetOkButton() const { return m_pOkButton; }
    virtual engine::ControlButton* GetCloseButton() const { return m_pCloseButton; }

    // Passes the press on to the listener unchanged.
    virtual void OnButtonPressed(engine::Object* sender, unsigned int tag);

    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

protected:
    engine::Layer* m_pBackgroundWithClose;
    engine::Layer* m_pBackgroundNoClose;
    engine::Layer* m_pDecisionMenu;
    engine::Layer* m_pConfirmMenu;
    CLabel* m_pTitleLabel;
    CLabel* m_pMessageLabel;
    CMenuItemImage* m_pYesButton;
    CMenuItemImage* m_pNoButton;
    CMenuItemImage* m_pOkButton;
    engine::ControlButton* m_pCloseButton;
    controller::IStandardViewEvent* m_pListener; // not owned
};

}} // namespace QVTemplate::ui
