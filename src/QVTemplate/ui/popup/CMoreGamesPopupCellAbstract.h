#pragma once
#include <string>

#include "QVApp/XSEngine/XSECampaign.h"
#include "QVTemplate/ui/base/layer/CBaseLayer.h"

namespace QVTemplate { namespace ui {

class CLabel;
class CUrlSprite;

// One campaign of the more-games popup: the app's icon (a local one for the apps the game knows,
// replaced by the campaign's picture when it arrives), its name, description and reward amount.
class CMoreGamesPopupCellAbstract : public CBaseLayer
{
public:
    static std::string s_strCCBPath;
    // Where the local icons are.
    static const char* const kLocalIconFolder;

    // Null when the cell cannot be built.
    static CMoreGamesPopupCellAbstract* MakeLayer(XSECampaign campaign);
    // The local icon file of a target app id, or "" for an app without one.
    static std::string LocalIcon(int targetAppId);
    // The campaign picture's address under the cross-sell host, or "" when the path is not a plain
    // relative path there ("//", "@", a scheme or port, "..", "?", "#", a backslash or a control
    // character, written plainly or escaped).
    static std::string PictureUrl(const std::string& base, const std::string& picturePath);
    // "+ " and the amount as a stream writes it, but never in exponent form.
    static std::string AmountText(double amount);

    explicit CMoreGamesPopupCellAbstract(const XSECampaign& campaign);
    ~CMoreGamesPopupCellAbstract() override;

    bool Init() override;
    // Reports the click to the cross-sell engine, which opens the campaign.
    virtual void InstallButton();
    void RefreshItem();

    const XSECampaign& GetCampaign() const { return m_campaign; }
    CUrlSprite* GetIconSprite() const { return m_pIconSprite; }
    CLabel* GetTitleLabel() const { return m_pTitleLabel; }
    CLabel* GetDescLabel() const { return m_pDescLabel; }
    CLabel* GetAmountLabel() const { return m_pAmountLabel; }

    engine::MenuHandler onResolveMenuItemSelector(engine::Object* target, const char* name) override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

protected:
    XSECampaign m_campaign;
    CUrlSprite* m_pIconSprite;
    CLabel* m_pTitleLabel;
    CLabel* m_pDescLabel;
    CLabel* m_pAmountLabel;
};

// Default of CMoreGamesPopupAbstract::s_fpCreateMoreGamesPopupCell.
CMoreGamesPopupCellAbstract* CreateMoreGamesCellLayer(XSECampaign campaign);

}} // namespace QVTemplate::ui
