/*
 * Declares the cell that shows one picture with a title. MakeLayer creates and fills it in one
 * step, and RefreshItem can change the content later.
 */
#pragma once
#include "QVTemplate/ui/base/layer/CBaseLayer.h"

#include <string>

namespace engine
{
// Pointers are all this header needs, so the full engine headers stay in the source file.
class Label;
class Sprite;
} // namespace engine

namespace QVTemplate
{
namespace ui
{

// One game group of the all-in-one trophy tab: its picture and title.
class CPlayerProfileTrophyAllInOneLayerCellAbstract : public CBaseLayer
{
public:
    static const std::string s_strCCBPath;

    ~CPlayerProfileTrophyAllInOneLayerCellAbstract() override;

    static CPlayerProfileTrophyAllInOneLayerCellAbstract* MakeLayer(const std::string& picture,
                                                                    const std::string& title);
    using CBaseLayer::Init;
    // The using line keeps the base Init without arguments visible beside this one. That form
    // loads no layout, so the icon and title stay null.
    virtual bool Init(const std::string& picture, const std::string& title);
    // An empty argument means no change for that part of the cell.
    virtual void RefreshItem(const std::string& picture, const std::string& title);
    virtual void OnTrophyBtnPressed(engine::Object* sender, unsigned events);
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;
    engine::ControlHandler onResolveControlSelector(engine::Object* target, const char* name) override;

    engine::Sprite* GetIcon() const { return m_pIcon; }
    engine::Label* GetTitle() const { return m_pTitle; }

protected:
    // Null until the layout is loaded; the destructor releases it, as it does the title.
    engine::Sprite* m_pIcon = nullptr;
    engine::Label* m_pTitle = nullptr;
};

CPlayerProfileTrophyAllInOneLayerCellAbstract*
CreatePlayerProfileTrophyAllInOneLayerCellLayer(const std::string& picture, const std::string& title);

} // namespace ui
} // namespace QVTemplate
