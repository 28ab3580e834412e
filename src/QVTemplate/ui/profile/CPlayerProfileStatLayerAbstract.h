#pragma once
#include "QVTemplate/storage/model/user/CGameUserStat.h"
#include "QVTemplate/storage/model/user/CGeneralStat.h"
#include "QVTemplate/ui/profile/CPlayerProfileTabLayer.h"

#include <string>
#include <vector>

namespace engine
{
class Label;
class Sprite;
} // namespace engine

namespace QVTemplate
{
namespace ui
{

class CMenuItemImage;

// Tab 2 of the profile popup: the player's counters and best five-card hand. The template fills
// them from a card game's CTpUserStat; a game overrides RefreshStatList for its own rows.
class CPlayerProfileStatLayerAbstract : public CPlayerProfileTabLayer
{
public:
    static const std::string s_strCCBPath;

    CPlayerProfileStatLayerAbstract();
    ~CPlayerProfileStatLayerAbstract() override;

    bool InitWithData(storage::CPlayerPtr player, IProfilePopupControlHandler* handler) override;
    void UpdateData() override;
    virtual void RefreshStatList(storage::CGeneralStat general, Poco::SharedPtr<storage::CGameUserStat> stat);
    // The form with one record per game, for an all-in-one core; the template shows nothing of it.
    virtual void RefreshStatList(storage::CGeneralStat general,
                                 const std::vector<Poco::SharedPtr<storage::CGameUserStat>>& stats);
    virtual void ShowBestHandCards(engine::Sprite* sprite, int card);
    void onEnter() override;
    bool onAssignMember(engine::Object* target, const char* name, engine::Node* node) override;

    // The picture of a card code 1..52 within the card folder ("2c.png"); empty for any other code.
    static std::string CardImageName(int card);

    Poco::SharedPtr<storage::CGameUserStat> GetLastStat() const { return m_spStat; }
    int GetRefreshCount() const { return m_iRefreshCount; }
    int GetListRefreshCount() const { return m_iListRefreshCount; }
    engine::Label* GetLabel(const std::string& name) const;
    engine::Sprite* GetCardSprite(int index) const
    {
        return index >= 0 && index < 5 ? m_pCardSprites[index] : nullptr;
    }
    const std::string& GetCardImageFolder() const { return m_strCardImageFolder; }

protected:
    std::string m_strCardImageFolder;
    engine::Label* m_pPlayerNameLabel = nullptr;
    engine::Label* m_pTotalWinningsLabel = nullptr;
    engine::Label* m_pBiggestWinLabel = nullptr;
    engine::Label* m_pHandsWonLabel = nullptr;
    engine::Label* m_pHandsPlayedLabel = nullptr;
    engine::Label* m_pHandsFoldLabel = nullptr;
    engine::Label* m_pPlayersEliminatedLabel = nullptr;
    engine::Label* m_pHandsAllinLabel = nullptr;
    CMenuItemImage* m_pStatTab = nullptr;
    engine::Sprite* m_pCardSprites[5] = {nullptr, nullptr, nullptr, nullptr, nullptr};

private:
    Poco::SharedPtr<storage::CGameUserStat> m_spStat;
    int m_iRefreshCount = 0;
    int m_iListRefreshCount = 0;
};

CPlayerProfileStatLayerAbstract* CreatePlayerProfileStatLayer(storage::CPlayerPtr player,
                                                              IProfilePopupControlHandler* handler);

} // namespace ui
} // namespace QVTemplate
