/*
 * Fills the statistics tab: the player's name, a set of counters and the five cards of the best
 * hand. Set-up loads the layout, marks the tab's button and shows the name; onEnter then asks the
 * control handler for the statistics. They arrive through RefreshStatList, which reads the
 * card-game figures, formats them into the labels and turns each card code into an image file
 * name. Figures of another type are stored but change nothing on screen.
 */
#include "QVTemplate/ui/profile/CPlayerProfileStatLayerAbstract.h"

#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVTemplate/storage/model/user/CTpUserStat.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/utils/CCommonUtil.h"
#include "QVTemplate/utils/CStringUtil.h"
#include "app/Config.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/Label.h"

namespace QVTemplate
{
namespace ui
{

namespace
{
// Shared by all the counters, so that they are formatted alike.
std::string Counter(long long value)
{
    return utils::CStringUtil::FormatNumber(value, utils::eFORMAT_NUMBER_FULL, 1, 10, 1000);
}
} // namespace

const std::string CPlayerProfileStatLayerAbstract::s_strCCBPath = "ccb/PlayerProfileStatLayer.ccbi";

CPlayerProfileStatLayerAbstract* CreatePlayerProfileStatLayer(storage::CPlayerPtr player,
                                                              IProfilePopupControlHandler* handler)
{
    return CPlayerProfileTabLayer::MakeTab<CPlayerProfileStatLayerAbstract>(player, handler);
}

CPlayerProfileStatLayerAbstract::CPlayerProfileStatLayerAbstract()
    : m_strCardImageFolder("media/" + Config::s_strCommonImgFolderName + "/common/poker/")
{
}

CPlayerProfileStatLayerAbstract::~CPlayerProfileStatLayerAbstract()
{
    QV_RELEASE_MEMBER(m_pPlayerNameLabel);
    QV_RELEASE_MEMBER(m_pTotalWinningsLabel);
    QV_RELEASE_MEMBER(m_pBiggestWinLabel);
    QV_RELEASE_MEMBER(m_pHandsWonLabel);
    QV_RELEASE_MEMBER(m_pHandsPlayedLabel);
    QV_RELEASE_MEMBER(m_pHandsFoldLabel);
    QV_RELEASE_MEMBER(m_pPlayersEliminatedLabel);
    QV_RELEASE_MEMBER(m_pHandsAllinLabel);
    QV_RELEASE_MEMBER(m_pStatTab);
    // Iterates by reference so that the macro works on the array slot itself and not on a copy of
    // the pointer.
    for (engine::Sprite*& sprite : m_pCardSprites)
        QV_RELEASE_MEMBER(sprite);
}

bool CPlayerProfileStatLayerAbstract::InitWithData(storage::CPlayerPtr player,
                                                   IProfilePopupControlHandler* handler)
{
    if (!CPlayerProfileTabLayer::InitWithData(player, handler) || !AddCCBNode(s_strCCBPath))
        return false;
    // The button exists only after the layout has been loaded. It is disabled and drawn as
    // selected because its tab is the one already open.
    if (m_pStatTab)
    {
        m_pStatTab->setEnabled(false);
        m_pStatTab->selected();
    }
    // Also has to follow the layout, as it writes into the name label.
    UpdateData();
    return true;
}

void CPlayerProfileStatLayerAbstract::UpdateData()
{
    CPlayerProfileTabLayer::UpdateData();
    if (m_pPlayerNameLabel && !m_spPlayer.isNull())
        m_pPlayerNameLabel->setString(m_spPlayer->GetName());
}

void CPlayerProfileStatLayerAbstract::onEnter()
{
    CPlayerProfileTabLayer::onEnter();
    // Requested on each entry; the labels keep their layout text or earlier values until
    // RefreshStatList is called.
    if (m_pControlHandler)
        m_pControlHandler->GetUserStat();
}

void CPlayerProfileStatLayerAbstract::RefreshStatList(storage::CGeneralStat,
                                                      Poco::SharedPtr<storage::CGameUserStat> stat)
{
    // Stored and counted before the type check, so the last statistics and the refresh count are
    // up to date even when nothing can be shown.
    m_spStat = stat;
    ++m_iRefreshCount;
    // Gives null both for a null pointer and for statistics of another type, so one check covers
    // the two cases.
    auto* card = dynamic_cast<storage::CTpUserStat*>(stat.get());
    if (!card)
        return;
    // Pairs each label with its value so that the null check and the formatting are written once.
    // A new counter needs a row here, a binding in onAssignMember and a release in the destructor.
    const std::pair<engine::Label*, long long> rows[] = {
        {m_pTotalWinningsLabel, card->GetWinChipCountInCardhall()},
        {m_pBiggestWinLabel, card->GetWinBiggestChipsCount()},
        {m_pHandsWonLabel, card->GetHandsWonCount()},
        {m_pHandsPlayedLabel, card->GetHandsPlayCount()},
        {m_pHandsFoldLabel, card->GetFoldCount()},
        {m_pPlayersEliminatedLabel, card->GetPlayerEliminatedCount()},
        {m_pHandsAllinLabel, card->GetAllinCount()},
    };
    for (const auto& row : rows)
        if (row.first)
            row.first->setString(Counter(row.second));
    const std::vector<int> best = card->GetBestHand();
    // Any other number of cards, such as none when no hand is recorded, leaves the card sprites as
    // they are. The check also keeps the loop below within the vector.
    if (best.size() != 5)
        return;
    for (int i = 0; i < 5; ++i)
        ShowBestHandCards(m_pCardSprites[i], best[i]);
}

// The list form only counts its calls; the contents are not read and the labels stay unchanged.
void CPlayerProfileStatLayerAbstract::RefreshStatList(
    storage::CGeneralStat, const std::vector<Poco::SharedPtr<storage::CGameUserStat>>&)
{
    ++m_iListRefreshCount;
}

// Turns a card code from 1 to 52 into a file name, with 13 codes to a suit; other codes give an
// empty string. Code 1 has suit 0 and value 0 and becomes "2c.png". Code 13 has value 12, which
// wraps round to "1c.png". Code 14 starts the next suit with "2b.png", and code 52 gives "1d.png".
std::string CPlayerProfileStatLayerAbstract::CardImageName(int card)
{
    // Integer division truncates toward zero, so code 0 lands on value -1 and is refused.
    const int suit = (card - 1) / 13;
    const int value = (card - 1) % 13;
    if (suit < 0 || suit > 3 || value < 0 || value > 12)
        return std::string();
    // Indexed by suit, so the order of the letters is part of the mapping and must agree with the
    // image files.
    static const char* const kSuits[] = {"c", "b", "a", "d"};
    // Shifts the values by one with a wrap: 0 to 11 become 2 to 12 and 13, while 12 becomes 1.
    return std::to_string((value + 1) % 13 + 1) + kSuits[suit] + ".png";
}

void CPlayerProfileStatLayerAbstract::ShowBestHandCards(engine::Sprite* sprite, int card)
{
    const std::string name = CardImageName(card);
    // A refused code keeps the sprite's previous picture instead of asking for a file without a
    // name.
    if (!sprite || name.empty())
        return;
    utils::CCommonUtil::SetSpriteTexture(sprite, m_strCardImageFolder + name, std::string());
}

// Looks up a label by its layout name. Null means either that the name is not in the table or that
// the layout did not bind that label.
engine::Label* CPlayerProfileStatLayerAbstract::GetLabel(const std::string& name) const
{
    const std::pair<const char*, engine::Label*> labels[] = {
        {"PlayerNameLabel", m_pPlayerNameLabel},
        {"TotalWinningsLabel", m_pTotalWinningsLabel},
        {"BiggestWinLabel", m_pBiggestWinLabel},
        {"HandsWonLabel", m_pHandsWonLabel},
        {"HandsPlayedLabel", m_pHandsPlayedLabel},
        {"HandsFoldLabel", m_pHandsFoldLabel},
        {"PlayersEliminatedLabel", m_pPlayersEliminatedLabel},
        {"HandsAllinLabel", m_pHandsAllinLabel},
    };
    for (const auto& l : labels)
        if (name == l.first)
            return l.second;
    return nullptr;
}

bool CPlayerProfileStatLayerAbstract::onAssignMember(engine::Object* target, const char* name,
                                                     engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "PlayerNameLabel", engine::Label, m_pPlayerNameLabel);
    ENGINE_BIND_MEMBER(target, name, node, "TotalWinningsLabel", engine::Label, m_pTotalWinningsLabel);
    ENGINE_BIND_MEMBER(target, name, node, "BiggestWinLabel", engine::Label, m_pBiggestWinLabel);
    ENGINE_BIND_MEMBER(target, name, node, "HandsWonLabel", engine::Label, m_pHandsWonLabel);
    ENGINE_BIND_MEMBER(target, name, node, "HandsPlayedLabel", engine::Label, m_pHandsPlayedLabel);
    ENGINE_BIND_MEMBER(target, name, node, "HandsFoldLabel", engine::Label, m_pHandsFoldLabel);
    ENGINE_BIND_MEMBER(target, name, node, "PlayersEliminatedLabel", engine::Label,
                       m_pPlayersEliminatedLabel);
    ENGINE_BIND_MEMBER(target, name, node, "HandsAllinLabel", engine::Label, m_pHandsAllinLabel);
    ENGINE_BIND_MEMBER(target, name, node, "StatTab", CMenuItemImage, m_pStatTab);
    // The layout counts the cards from 1 and the array from 0, so "Card1Sprite" shows the first
    // code of the best hand.
    ENGINE_BIND_MEMBER(target, name, node, "Card1Sprite", engine::Sprite, m_pCardSprites[0]);
    ENGINE_BIND_MEMBER(target, name, node, "Card2Sprite", engine::Sprite, m_pCardSprites[1]);
    ENGINE_BIND_MEMBER(target, name, node, "Card3Sprite", engine::Sprite, m_pCardSprites[2]);
    ENGINE_BIND_MEMBER(target, name, node, "Card4Sprite", engine::Sprite, m_pCardSprites[3]);
    ENGINE_BIND_MEMBER(target, name, node, "Card5Sprite", engine::Sprite, m_pCardSprites[4]);
    return CPlayerProfileTabLayer::onAssignMember(target, name, node);
}

} // namespace ui
} // namespace QVTemplate
