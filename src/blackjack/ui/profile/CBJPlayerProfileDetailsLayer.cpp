/*
 * Fills the details tab of a player's profile, with one look for the current user and another for
 * other players. InitWithData lets the template set up first, then adjusts the VIP label, the name
 * editing or the like and table rows, and the experience display. Later events go through the
 * template's handler before this class touches its own nodes. The name's edit box is positioned
 * again when editing starts, and when editing ends with the box still visible. Nodes from the
 * layout are optional, so they are tested before use.
 */
#include "blackjack/ui/profile/CBJPlayerProfileDetailsLayer.h"

#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CGameInfoManager.h"
#include "QVTemplate/ui/base/timer/CProgressBarSprite.h"
#include "QVTemplate/utils/CStringUtil.h"
#include "QVTemplate/ui/base/edit/CEditBox.h"
#include "QVTemplate/ui/base/menu/CMenuItemImage.h"
#include "QVTemplate/ui/profile/IProfilePopupControlHandler.h"
#include "blackjack/manager/CBJOSHelper.h"
#include "blackjack/storage/CBJPlayerStat.h"
#include "blackjack/ui/widget/CBJProgressTimer.h"
#include "engine/ui/ControlButton.h"
#include "engine/ui/Label.h"

#include <algorithm>

namespace blackjack
{
namespace ui
{

QVTemplate::ui::CPlayerProfileDetailsLayerAbstract* CBJPlayerProfileDetailsLayer::MakeLayerWithData(
    QVTemplate::storage::CPlayerPtr player, bool liked, EFriendStatus status,
    QVTemplate::ui::IProfilePopupControlHandler* handler, bool /*showPlaying*/)
{
    // The game's tab always shows the table another player sits at.
    return MakeTab<CBJPlayerProfileDetailsLayer>(player, liked, status, handler, true);
}

CBJPlayerProfileDetailsLayer::CBJPlayerProfileDetailsLayer()
    : m_pVIPLabel(nullptr), m_pBJCloseBtn(nullptr), m_pExpProgressTimer(nullptr)
{
}

CBJPlayerProfileDetailsLayer::~CBJPlayerProfileDetailsLayer()
{
    QV_RELEASE_MEMBER(m_pVIPLabel);
    QV_RELEASE_MEMBER(m_pBJCloseBtn);
    QV_RELEASE_MEMBER(m_pExpProgressTimer);
}

// Turns experience into a bar position: 250 of 1000 gives 25, while 1500 of 1000 gives 150 and is
// cut to 100. A negative exp is raised to 0.
float CBJPlayerProfileDetailsLayer::ExperiencePercentage(long long exp, long long levelExp)
{
    // A level without a positive requirement would otherwise lead to a division by zero or a
    // reversed sign.
    if (levelExp <= 0)
        return 0.0f;
    // The cast comes before the multiplication, so a large exp times 100 cannot overflow the
    // 64-bit integer.
    const double percent = static_cast<double>(exp) * 100.0 / static_cast<double>(levelExp);
    return static_cast<float>(std::min(100.0, std::max(0.0, percent)));
}

bool CBJPlayerProfileDetailsLayer::InitWithData(QVTemplate::storage::CPlayerPtr player, bool liked,
                                                EFriendStatus status,
                                                QVTemplate::ui::IProfilePopupControlHandler* handler,
                                                bool showPlaying)
{
    if (!CPlayerProfileDetailsLayerAbstract::InitWithData(player, liked, status, handler, showPlaying))
        return false;
    // A null player still counts as success: the layer keeps what the template set up, and the
    // steps below, which dereference the player, are skipped.
    if (player.isNull())
        return true;
    // The label appears from VIP 2 upwards; 0 and 1 keep it hidden.
    if (m_pVIPLabel)
        m_pVIPLabel->setVisible(player->GetVip() > 1);
    // The close button belongs to name editing, so it stays hidden until OnEditPlayerNamePressed
    // shows it.
    if (m_pBJCloseBtn)
        m_pBJCloseBtn->setVisible(false);
    if (m_bIsCurrentUser)
    {
        if (m_pPlayerNameEditBox)
        {
            m_pPlayerNameEditBox->setFontColor(engine::Color3B(255, 255, 255));
            m_pPlayerNameEditBox->setMaxLength(kNameMaxLength);
        }
    }
    else
    {
        ShowLikeAndPlaying(player, liked, handler);
    }
    // Stays 0 when the core, its game info manager or the level is absent, and
    // ExperiencePercentage then yields 0.
    long long levelExp = 0;
    Poco::AutoPtr<QVTemplate::manager::CCore> core = QVTemplate::manager::CCore::GetExisting();
    if (!core.isNull() && !core->GetGameInfoManager().isNull())
    {
        Poco::SharedPtr<QVTemplate::storage::CLevel> level = core->GetGameInfoManager()->GetLevelByLvl(player->GetLvl());
        if (!level.isNull())
            levelExp = level->GetExp();
    }
    const float percentage = ExperiencePercentage(player->GetExp(), levelExp);
    // The game's timer replaces the template's bar where the layout has one.
    if (m_pExpProgressTimer)
    {
        m_pExpProgressTimer->setPercentage(percentage);
        if (m_pExpProgressBarSprite)
            m_pExpProgressBarSprite->setVisible(false);
    }
    else if (m_pExpProgressBarSprite)
    {
        m_pExpProgressBarSprite->SetPercentage(percentage);
    }
    return true;
}

// Sets the like button, then resets the join button, and finally reveals the table rows if there
// is a table to show. The caller has already ruled out a null player, which this method does not
// check.
void CBJPlayerProfileDetailsLayer::ShowLikeAndPlaying(QVTemplate::storage::CPlayerPtr player, bool liked,
                                                      QVTemplate::ui::IProfilePopupControlHandler* handler)
{
    // A player liked already keeps the button in sight, pressed and dead.
    if (liked && m_pLikeButton)
    {
        m_pLikeButton->setVisible(true);
        m_pLikeButton->setEnabled(false);
        m_pLikeButton->selected();
    }
    // Done before the early return below, so a player without a table leaves the join button
    // disabled and drawn as pressed.
    if (m_pJoinTableButton)
    {
        m_pJoinTableButton->setEnabled(false);
        m_pJoinTableButton->selected();
    }
    // A table id of 0 or less means no table; without a handler there is nobody to ask for the
    // room's name and buy-in.
    if (!m_bShowPlaying || player->GetPlaying().GetTableId() <= 0 || !handler)
        return;
    std::string roomName;
    long long buyIn = 0;
    handler->GetRoomInfo(roomName, buyIn);
    if (m_pPlayingRoomLabel)
        m_pPlayingRoomLabel->setString(roomName);
    if (m_pPlayingBuyInLabel)
        m_pPlayingBuyInLabel->setString(GetFormattedDesc(buyIn));
    if (m_pJoinTableButton)
    {
        m_pJoinTableButton->setVisible(true);
        m_pJoinTableButton->setEnabled(true);
        m_pJoinTableButton->unselected();
    }
    // The casts give the differently typed pointers one common type, which the braced list needs
    // for the loop.
    for (engine::Node* node :
         {static_cast<engine::Node*>(m_pPlayingLabel), static_cast<engine::Node*>(m_pChipSprite),
          static_cast<engine::Node*>(m_pPlayingBgSprite)})
        if (node)
            node->setVisible(true);
}

std::string CBJPlayerProfileDetailsLayer::GetFormattedDesc(const long long& buyIn)
{
    return QVTemplate::utils::CStringUtil::FormatNumber(buyIn, QVTemplate::utils::eFORMAT_NUMBER_ABBREVIATED,
                                                        1, 10, 1000);
}

void CBJPlayerProfileDetailsLayer::UpdateStat(QVTemplate::storage::CGeneralStat general,
                                              Poco::SharedPtr<QVTemplate::storage::CGameUserStat> stat)
{
    // The template writes its figures first; the biggest win is then replaced by the blackjack
    // value in full digits. With a null stat the template's text stays.
    CPlayerProfileDetailsLayerAbstract::UpdateStat(general, stat);
    if (!m_pBiggestWinLabel || stat.isNull())
        return;
    storage::CBJPlayerStat bj(*stat);
    m_pBiggestWinLabel->setString(QVTemplate::utils::CStringUtil::FormatNumber(
        bj.GetBiggestWin(), QVTemplate::utils::eFORMAT_NUMBER_FULL, 1, 10, 1000));
}

void CBJPlayerProfileDetailsLayer::OnEditPlayerNamePressed(engine::Object* sender)
{
    CPlayerProfileDetailsLayerAbstract::OnEditPlayerNamePressed(sender);
    if (m_pBJCloseBtn)
        m_pBJCloseBtn->setVisible(true);
    ShowPlayerNameEditBox();
}

void CBJPlayerProfileDetailsLayer::editBoxEditingDidEnd(engine::EditBox* editBox)
{
    CPlayerProfileDetailsLayerAbstract::editBoxEditingDidEnd(editBox);
    // Checked after the template's handler, which may have changed the box's visibility; a hidden
    // box is not moved.
    if (m_pPlayerNameEditBox && m_pPlayerNameEditBox->isVisible())
        ShowPlayerNameEditBox();
}

// Matches by substring, so "iPhone 5s" also gets (250, 93), and a model containing "iPad" gets
// (292, -1). Other models fall through to (250, 5).
engine::Point CBJPlayerProfileDetailsLayer::EditBoxOffset(const std::string& model)
{
    if (model.find("iPhone 5") != std::string::npos || model.find("iPod touch 5") != std::string::npos)
        return engine::Point(250, 93);
    if (model.find("iPad") != std::string::npos)
        return engine::Point(292, -1);
    return engine::Point(250, 5);
}

void CBJPlayerProfileDetailsLayer::ShowPlayerNameEditBox()
{
    if (!m_pPlayerNameEditBox)
        return;
    engine::Point position = m_pPlayerNameLabel ? m_pPlayerNameLabel->getPosition() : engine::Point();
    // Shifts the box 10 to the left of the label: a label at x 100 gives 90. The device offset is
    // passed separately and not added here.
    position.x -= 10;
    m_pPlayerNameEditBox->SetPosition(position, EditBoxOffset(manager::CBJOSHelper::GetDeviceModel()));
}

void CBJPlayerProfileDetailsLayer::OnSavePlayerNamePressed(engine::Object* sender)
{
    CPlayerProfileDetailsLayerAbstract::OnSavePlayerNamePressed(sender);
    if (m_pBJCloseBtn)
        m_pBJCloseBtn->setVisible(false);
}

// Takes the three nodes this class adds; the template resolves the names it knows itself.
bool CBJPlayerProfileDetailsLayer::onAssignMember(engine::Object* target, const char* name, engine::Node* node)
{
    ENGINE_BIND_MEMBER(target, name, node, "VIPLabel", engine::Label, m_pVIPLabel);
    ENGINE_BIND_MEMBER(target, name, node, "BJCloseBtn", engine::ControlButton, m_pBJCloseBtn);
    ENGINE_BIND_MEMBER(target, name, node, "ExpProgressTimer", CBJProgressTimer, m_pExpProgressTimer);
    return CPlayerProfileDetailsLayerAbstract::onAssignMember(target, name, node);
}

} // namespace ui
} // namespace blackjack
