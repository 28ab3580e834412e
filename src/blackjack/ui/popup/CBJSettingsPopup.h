/*
 * Declares a settings popup that adds one hit zone to the template's popup. The pointer starts
 * null, is filled through onAssignMember and is read by Init, which attaches OnButtonPressed to
 * it. The resolver overrides add no names of their own.
 */
#pragma once
#include "QVTemplate/ui/popup/CSettingsPopupAbstract.h"

namespace blackjack
{
namespace ui
{

// The settings popup with one more touch area over the help control, reported like its buttons.
class CBJSettingsPopup : public QVTemplate::ui::CSettingsPopupAbstract
{
public:
    static QVTemplate::ui::CSettingsPopupAbstract* MakePopup();

    CBJSettingsPopup();
    ~CBJSettingsPopup() override;

    bool Init() override;
    void OnButtonPressed(engine::Object* sender, unsigned int tag) override;
    void OnSupportBtnPressed(engine::Object* sender, unsigned int events) override;
    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    // Returns null while no node is bound, so callers have to check the result.
    virtual const QVTemplate::ui::CHitZone* GetHelpHitZone() const { return m_pHelpHitZone; }
    virtual QVTemplate::ui::CHitZone* GetHelpHitZone() { return m_pHelpHitZone; }

private:
    QVTemplate::ui::CHitZone* m_pHelpHitZone;
};

} // namespace ui
} // namespace blackjack
