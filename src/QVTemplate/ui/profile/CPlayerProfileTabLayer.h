#pragma once
#include "QVTemplate/storage/model/game/CPlayer.h"
#include "QVTemplate/ui/base/Autoreleased.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"
#include "QVTemplate/ui/profile/IProfilePopupControlHandler.h"
#include "QVTemplate/ui/profile/IProfilePopupHandler.h"

#include <utility>

namespace QVTemplate
{
namespace ui
{

// What every tab of the profile popup keeps: the viewed player, the controller that feeds it and
// the popup that switches and closes it; and the four tab buttons and the close button every tab
// layout carries.
class CPlayerProfileTabLayer : public CBaseLayer
{
public:
    virtual bool InitWithData(storage::CPlayerPtr player, IProfilePopupControlHandler* handler);
    virtual void SetHandler(IProfilePopupHandler* handler) { m_pPopupHandler = handler; }
    // The popup calls it when it shows the existing tab again. On the own profile the tab then
    // takes the signed-in record as the replies since have left it (the record it was given is a
    // snapshot nobody writes).
    virtual void UpdateData();

    virtual void OnClosePressed(engine::Object* sender, unsigned events);
    virtual void OnProfileTabPressed(engine::Object* sender);
    virtual void OnStatTabPressed(engine::Object* sender);
    virtual void OnTrophyTabPressed(engine::Object* sender);
    virtual void OnGiftsTabPressed(engine::Object* sender);
    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;

    storage::CPlayerPtr GetPlayer() const { return m_spPlayer; }
    IProfilePopupHandler* GetPopupHandler() const { return m_pPopupHandler; }
    int GetUpdateDataCount() const { return m_iUpdateDataCount; }

    // A T initialised with the arguments, under deferred release; null (and freed) when that fails.
    template <class T, class... Args> static T* MakeTab(Args&&... args)
    {
        T* layer = new T();
        return AutoreleasedIf(layer, layer->InitWithData(std::forward<Args>(args)...));
    }

protected:
    storage::CPlayerPtr m_spPlayer;
    IProfilePopupControlHandler* m_pControlHandler = nullptr; // not owned
    IProfilePopupHandler* m_pPopupHandler = nullptr;          // not owned
    int m_iUpdateDataCount = 0;
};

} // namespace ui
} // namespace QVTemplate
