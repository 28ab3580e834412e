/*
 * Turns a society entry into a visible row while keeping only the widgets, not the entry.
 * MakeLayer is the usual way in, and a game can derive from the class and override the virtual
 * methods.
 */
#pragma once
#include "QVTemplate/storage/model/game/CSociety.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"

#include <string>

namespace engine
{
class Label;
class Sprite;
} // namespace engine

namespace QVTemplate
{
namespace ui
{

class CProfilePicSprite;

// One player of the main menu's online players list: picture, name and VIP badge.
class COnlinePlayerCellLayerAbstract : public CBaseLayer
{
public:
    static const std::string s_strCCBPath;

    ~COnlinePlayerCellLayerAbstract() override;

    static COnlinePlayerCellLayerAbstract* MakeLayer(storage::CSociety society);
    using CBaseLayer::Init;
    // An overload beside the base's Init without arguments, which the using line keeps visible.
    virtual bool Init(storage::CSociety society);
    // Can be called again on a finished row; widgets missing from the layout are skipped.
    virtual void RefreshItem(storage::CSociety society);
    virtual void OnUserBtnPressed(engine::Object* sender, unsigned events);
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;
    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;

    // This getter and the two below return null if the layout lacks the node, and ownership stays
    // with the row.
    CProfilePicSprite* GetProfilePic() const { return m_pProfilePic; }
    engine::Label* GetUserName() const { return m_pUserName; }
    engine::Sprite* GetVipSprite() const { return m_pVipSprite; }

protected:
    CProfilePicSprite* m_pProfilePic = nullptr;
    engine::Label* m_pUserName = nullptr;
    engine::Sprite* m_pVipSprite = nullptr;
};

COnlinePlayerCellLayerAbstract* CreateOnlinePlayerCellLayer(storage::CSociety society);

} // namespace ui
} // namespace QVTemplate
