#pragma once
#include "QVTemplate/ui/base/layer/CBaseLayer.h"

namespace QVTemplate
{
namespace controller
{
class IStandardViewEvent;
}
} // namespace QVTemplate

namespace QVTemplate
{
namespace ui
{

class CMenuItemImage;

// The room list of the lobby in one game mode (1 rooms, 2 rooms for playing with friends). So far
// it keeps its mode, listener and refresh count; the room selection screens complete it.
class CRoomSelectLayerAbstract : public CBaseLayer
{
public:
    // A layer initialised in the mode, under deferred release, or null.
    static CRoomSelectLayerAbstract* MakeLayer(int mode);

    virtual void SetStardardViewEventListener(controller::IStandardViewEvent* listener)
    {
        m_pListener = listener;
    }
    controller::IStandardViewEvent* GetStardardViewEventListener() const { return m_pListener; }
    virtual void SetGameMode(const int& mode) { m_iGameMode = mode; }
    virtual int GetGameMode() const { return m_iGameMode; }
    virtual void RefreshRoomList(int) { ++m_iRefreshCount; }
    int GetRefreshCount() const { return m_iRefreshCount; }
    virtual CMenuItemImage* GetAutoBuyInBox() const { return nullptr; }
    virtual CMenuItemImage* GetFastTableBox() const { return nullptr; }

private:
    controller::IStandardViewEvent* m_pListener = nullptr; // not owned
    int m_iGameMode = 0;
    int m_iRefreshCount = 0;
};

// The default of the main menu scene's hook: CRoomSelectLayerAbstract::MakeLayer(mode).
CRoomSelectLayerAbstract* CreateRoomSelectLayer(int mode);

} // namespace ui
} // namespace QVTemplate
