/*
 * Lists the player's friends in a scroll view, lets some be ticked and invites them to the current
 * table. Run asks for the friend list and shows the popup; the reply fills m_spFriendList, from
 * which RefreshFriendList builds the rows. Row tags tie each row to its place in that list, and
 * m_selection holds the ticked player ids that the send button uses. Sending closes the popup at
 * once, so the controller holds a reference to itself until the invite reply arrives.
 */
#include "QVTemplate/controller/invite/CInviteFriendToJoinGamePopupControllerAbstract.h"

#include "QVTemplate/manager/CAccountManager.h"
#include "QVTemplate/manager/CCore.h"
#include "QVTemplate/manager/CGeneralManager.h"
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendList.h"
#include "QVTemplate/storage/model/user/CUser.h"
#include "QVTemplate/task/CAbstractTask.h"
#include "QVTemplate/task/dispatch/GLDispatcher.h"
#include "QVTemplate/task/dispatch/IGLTask.h"
#include "QVTemplate/ui/invite/CInviteFriendToJoinGameCellLayerAbstract.h"
#include "app/Config.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Sprite.h"
#include "engine/ui/ScrollView.h"

#include <algorithm>

namespace QVTemplate { namespace controller {

namespace
{
// Lets a controller go on a later tick, never inside its own completion.
class ReleaseLaterTask : public task::IGLTask
{
public:
    explicit ReleaseLaterTask(const Poco::AutoPtr<CInviteFriendToJoinGamePopupControllerAbstract>& c) : m_spHeld(c) {}
    // Clearing the pointer here makes the release happen in this tick, whenever the task object
    // itself is destroyed.
    void Run() override { m_spHeld = nullptr; }

private:
    Poco::AutoPtr<CInviteFriendToJoinGamePopupControllerAbstract> m_spHeld;
};
} // namespace

// Room and table ids are stored unchecked, but an invitation is sent only when both are above
// zero.
CInviteFriendToJoinGamePopupControllerAbstract::CInviteFriendToJoinGamePopupControllerAbstract(int gambleId,
                                                                                               int roomId,
                                                                                               long long tableId)
    : m_iGambleId(gambleId),
      m_iRoomId(roomId),
      m_llTableId(tableId),
      m_strOnlineHeader("media/" + Config::s_strCommonImgFolderName + "/popup/3c_in_game_invitefriend/Online_btn.png"),
      m_strOfflineHeader("media/" + Config::s_strCommonImgFolderName +
                         "/popup/3c_in_game_invitefriend/Offline_btn.png"),
      m_pScrollView(nullptr),
      m_pContentLayer(nullptr)
{
}

CInviteFriendToJoinGamePopupControllerAbstract::~CInviteFriendToJoinGamePopupControllerAbstract()
{
    if (m_pScrollView)
        m_pScrollView->setDelegate(nullptr);
    if (m_pContentLayer)
    {
        // Rows call this object when pressed and may outlive it, so each one's listener is
        // cleared. The headers are plain sprites, which the cast passes over.
        for (engine::Node* child : m_pContentLayer->getChildren())
            if (auto* row = dynamic_cast<ui::CInviteFriendToJoinGameCellLayerAbstract*>(child))
                row->SetStardardViewEventListener(nullptr);
        // Pairs with the retain in Run.
        m_pContentLayer->release();
    }
}

bool CInviteFriendToJoinGamePopupControllerAbstract::Run(long long popupId, engine::Scene* scene,
                                                         const Poco::AutoPtr<storage::CBaseInfo>& /*info*/)
{
    ui::CInviteFriendToJoinGamePopupAbstract* popup = ui::CInviteFriendToJoinGamePopupAbstract::MakePopup();
    if (!popup || !scene)
        return false;
    GetFriendList();
    m_popup.Show(popup, popupId, scene, this);
    m_pContentLayer = engine::Layer::create();
    // This reference keeps the layer usable by the row code and the destructor, even when the
    // popup has no scroll view to take it.
    m_pContentLayer->retain();
    m_pScrollView = popup->GetFriendListScrollView();
    if (m_pScrollView)
        m_pScrollView->setContainer(m_pContentLayer);
    return true;
}

void CInviteFriendToJoinGamePopupControllerAbstract::GetFriendList()
{
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    if (!core || !core->GetGeneralManager())
        return;
    core->GetGeneralManager()->GetFriendList(task::CAbstractTask::GenerateTaskId(), this, 0);
    // OnServerCompleted takes the overlay down when the list arrives or fails.
    ShowLoading();
}

void CInviteFriendToJoinGamePopupControllerAbstract::OnServerCompleted(
    int code, int operation, Poco::AutoPtr<server::CQVServerCommunicator> communicator,
    Poco::AutoPtr<server::CQVServerData> data)
{
    if (operation != kFriendListOperation && operation != kInviteOperation)
        return;
    // The general error handling runs first for both operations, so a failed invitation is dealt
    // with too; the rest of the test lets only a good friend list through.
    if (!HandleGeneralServerErr(code, communicator, data) && operation == kFriendListOperation && m_popup.Get() &&
        !data.isNull())
    {
        auto& queries = data->GetGetInfoMap();
        auto found = queries.find(storage::CGetInfoUserFriendList::NAME);
        // A missing entry or one of another type gives null, and the popup then keeps its empty
        // list.
        auto* info =
            found == queries.end() ? nullptr : dynamic_cast<storage::CGetInfoUserFriendList*>(found->second.get());
        if (info)
        {
            m_spFriendList = info->GetFriendList();
            RefreshFriendList(m_spFriendList);
        }
    }
    RemoveLoading();
    if (operation == kInviteOperation && m_spAwaitingReply)
    {
        // The task takes its own reference before the member lets go, so the count cannot reach
        // zero while this method is still running.
        task::GLDispatcher::sharedGLDispatcher()->AddTask(task::IGLTaskPtr(new ReleaseLaterTask(m_spAwaitingReply)));
        m_spAwaitingReply = nullptr;
    }
}

template <class F> void CInviteFriendToJoinGamePopupControllerAbstract::ForEachRow(F f)
{
    if (!m_spFriendList || !m_pContentLayer)
        return;
    // Counts from the end of the list, just as RefreshFriendList does when it sets the tags: with
    // three friends, tag 0 is index 2 and tag 2 is index 0. The list must not change once the rows
    // are built, or rows would be paired with the wrong players.
    int k = 0;
    for (auto it = m_spFriendList->rbegin(); it != m_spFriendList->rend(); ++it, ++k)
        if (auto* row = dynamic_cast<ui::CInviteFriendToJoinGameCellLayerAbstract*>(m_pContentLayer->getChildByTag(k)))
            f(*row, *it);
}

void CInviteFriendToJoinGamePopupControllerAbstract::RefreshFriendList(
    Poco::SharedPtr<std::vector<storage::CPlayer>> /*list*/)
{
    // Works on m_spFriendList, which OnServerCompleted set just before the call, and not on the
    // argument.
    if (!m_spFriendList || !m_pContentLayer)
        return;
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    storage::CUserPtr user =
        core && core->GetAccountManager() ? core->GetAccountManager()->GetCurrentUserCopy() : storage::CUserPtr();
    const long long myTable = user ? user->GetPlaying().GetTableId() : 0;
    // Friends already at this table need no invitation. Without the test for a positive id, a
    // player at no table (0) would lose each friend whose table id is also 0.
    if (myTable > 0)
        m_spFriendList->erase(std::remove_if(m_spFriendList->begin(), m_spFriendList->end(),
                                             [myTable](const storage::CPlayer& p) {
                                                 return p.GetPlaying().GetTableId() == myTable;
                                             }),
                              m_spFriendList->end());
    // Nobody left to list (no friends, or all at this table): the empty list, with no headers.
    if (m_spFriendList->empty())
        return;

    float rowWidth = 0, rowHeight = 0;
    // Counts the slots used, rows and headers alike; a slot's y is rowHeight * n. With two friends
    // offline, one online and a height of 100, the offline rows sit at 0 and 100, their header at
    // 200, the online row at 300 and its header at 400.
    int n = 0;
    for (bool online : {false, true})
    {
        int k = 0;
        for (auto it = m_spFriendList->rbegin(); it != m_spFriendList->rend(); ++it, ++k)
        {
            // Friends of the other group are passed over, but k still advances, so a tag is a
            // place in the whole list and not in the group.
            if (it->GetOnlineStatus() != online)
                continue;
            ui::CInviteFriendToJoinGameCellLayerAbstract* row = ui::CInviteFriendToJoinGameCellLayerAbstract::MakeLayer(*it);
            if (!row)
                continue;
            // The size comes from the row's first child; a row with no children keeps the size
            // measured before it.
            if (!row->getChildren().empty())
            {
                const engine::Size size = row->getChildren().front()->getContentSize();
                rowWidth = size.width;
                rowHeight = size.height;
            }
            row->SetStardardViewEventListener(this);
            // ForEachRow finds the row by this tag, and OnButtonPressed takes a tag of zero or
            // more for a row once the button tags are ruled out. A button tag must therefore not
            // fall within the range of list positions.
            row->setTag(k);
            row->SetCheckBoxStatus(false);
            row->setAnchorPoint(engine::Point(0, 0));
            row->setPosition(engine::Point(0, rowHeight * n));
            m_pContentLayer->addChild(row);
            ++n;
        }
        // Each group gets its header after its rows, even when it has none. If nobody is offline,
        // rowHeight is still 0 at the first header, which does no harm because n is 0 too.
        engine::Sprite* header = engine::Sprite::create(online ? m_strOnlineHeader : m_strOfflineHeader);
        if (header)
        {
            header->setAnchorPoint(engine::Point(0, 0));
            header->setPosition(engine::Point(0, rowHeight * n));
            m_pContentLayer->addChild(header);
        }
        // The slot is used up even if the header image could not be loaded.
        ++n;
    }
    // n is now the total number of slots, five in the example above, less a fraction of one row's
    // height.
    const engine::Size content(rowWidth, rowHeight * n - rowHeight / kRowHeightDivisor);
    m_pContentLayer->setContentSize(content);
    if (m_pScrollView)
    {
        m_pScrollView->setContentSize(content);
        // The offset follows the content size because the minimum offset depends on it.
        m_pScrollView->setContentOffset(m_pScrollView->minContainerOffset(), false);
        m_pScrollView->setDirection(engine::ScrollView::kDirectionVertical);
        m_pScrollView->setDelegate(this);
    }
}

void CInviteFriendToJoinGamePopupControllerAbstract::UpdateSendButton()
{
    // The send button shows only while at least one friend is ticked.
    if (m_popup.Get())
        m_popup.Get()->SetSendInvitationButtonVisible(!m_selection.empty());
}

void CInviteFriendToJoinGamePopupControllerAbstract::OnButtonPressed(engine::Object* sender, unsigned int /*tag*/)
{
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node)
        return;
    // The node's own tag decides what was pressed; the tag argument is ignored.
    const int tag = node->getTag();
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    auto sound = [&core] {
        if (core)
            core->PlaySound(2, false);
    };
    if (tag == eBUTTONTAG_SELECT_ONLINE)
    {
        sound();
        // Offline friends are unticked as well, so this replaces an earlier choice and does not
        // add to it.
        ForEachRow([this](ui::CInviteFriendToJoinGameCellLayerAbstract& row, const storage::CPlayer& p) {
            row.SetCheckBoxStatus(p.GetOnlineStatus());
            if (p.GetOnlineStatus())
                m_selection.emplace(p.GetPid(), true);
            else
                m_selection.erase(p.GetPid());
        });
    }
    else if (tag == eBUTTONTAG_SELECT_ALL)
    {
        sound();
        // The button toggles: with 3 of 5 friends ticked, a press ticks all 5, and the next press
        // finds 5 equal to 5 and clears them.
        const bool allTicked = m_spFriendList && m_selection.size() == m_spFriendList->size();
        ForEachRow([this, allTicked](ui::CInviteFriendToJoinGameCellLayerAbstract& row, const storage::CPlayer& p) {
            row.SetCheckBoxStatus(!allTicked);
            if (allTicked)
                m_selection.erase(p.GetPid());
            else
                m_selection.emplace(p.GetPid(), true);
        });
    }
    else if (tag == eBUTTONTAG_SEND_INVITE)
    {
        sound();
        std::vector<long long> pids;
        for (const auto& entry : m_selection)
            if (entry.second)
                pids.push_back(entry.first);
        // With nobody ticked, or without a valid room and table, nothing is sent and the popup
        // stays open.
        if (!pids.empty() && m_iRoomId > 0 && m_llTableId > 0)
        {
            // Sending comes before closing: it takes the reference in m_spAwaitingReply, which
            // keeps this object alive if the popup's closing drops the others.
            SendInviteToFriend(pids);
            if (m_popup.Get())
                m_popup.Get()->Close();
            return;
        }
    }
    else if (tag >= 0)
    {
        if (auto* row = dynamic_cast<ui::CInviteFriendToJoinGameCellLayerAbstract*>(node))
        {
            const long long pid = row->GetPlayer().GetPid();
            // The check box and m_selection change together, since the send button reads only
            // m_selection.
            if (row->GetCheckBoxStatus())
            {
                row->SetCheckBoxStatus(false);
                m_selection.erase(pid);
            }
            else
            {
                row->SetCheckBoxStatus(true);
                m_selection[pid] = true;
            }
        }
    }
    UpdateSendButton();
}

void CInviteFriendToJoinGamePopupControllerAbstract::SendInviteToFriend(std::vector<long long> pids)
{
    Poco::AutoPtr<manager::CCore> core = manager::CCore::GetInstance();
    if (!core || !core->GetGeneralManager())
        return;
    core->GetGeneralManager()->SetInviteFriendToJoinGame(task::CAbstractTask::GenerateTaskId(), this, pids,
                                                         m_iGambleId, m_iRoomId, m_llTableId);
    ShowLoading();
    // The true argument adds a reference instead of taking over an existing one. It is held until
    // the invite reply, when OnServerCompleted passes it to a ReleaseLaterTask.
    m_spAwaitingReply = Poco::AutoPtr<CInviteFriendToJoinGamePopupControllerAbstract>(this, true);
}

}} // namespace QVTemplate::controller
