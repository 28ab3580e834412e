// The game-server envelope over every command record and every getinfo query: the first byte picks
// the command, the next three the queries attached, the rest is the reply body. A statistics reply
// also goes through the games' statistics records, as the profile reads it. Any body must parse or
// be refused without crashing, leaking or reading out of bounds.
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/server/api/CActionClaimGift.h"
#include "QVTemplate/server/api/CActionUseGift.h"
#include "QVTemplate/storage/action/CActionCrossSellRedeem.h"
#include "QVTemplate/storage/action/CActionNoticeClaimReward.h"
#include "QVTemplate/storage/action/CActionNoticeUpdateApndt.h"
#include "QVTemplate/storage/action/CActionNoticeUpdateGcmdt.h"
#include "QVTemplate/storage/action/CActionPaymentVerify.h"
#include "QVTemplate/storage/action/CActionPromoteActRedeem.h"
#include "QVTemplate/storage/action/CActionSendGift.h"
#include "QVTemplate/storage/action/CActionTrackInstall.h"
#include "QVTemplate/storage/action/CActionTrackLaunch.h"
#include "QVTemplate/storage/action/CActionTrackNoticeOpen.h"
#include "QVTemplate/storage/action/game/CActionGameBase.h"
#include "QVTemplate/storage/action/game/CActionGameBecomePlayer.h"
#include "QVTemplate/storage/action/game/CActionGameBecomeViewer.h"
#include "QVTemplate/storage/action/game/CActionGameClaimMiniReward.h"
#include "QVTemplate/storage/action/game/CActionGameClaimReward.h"
#include "QVTemplate/storage/action/game/CActionGameGetGameStatus.h"
#include "QVTemplate/storage/action/game/CActionGameGetTable.h"
#include "QVTemplate/storage/action/game/CActionGameInviteFriendTojoinGame.h"
#include "QVTemplate/storage/action/game/CActionGameJoin.h"
#include "QVTemplate/storage/action/game/CActionGameLeave.h"
#include "QVTemplate/storage/action/game/CActionGameListTrans.h"
#include "QVTemplate/storage/action/game/CActionGameStartGame.h"
#include "QVTemplate/storage/action/user/CActionUserAddFriend.h"
#include "QVTemplate/storage/action/user/CActionUserClaimDailyBonus.h"
#include "QVTemplate/storage/action/user/CActionUserClaimMultiHrsBonus.h"
#include "QVTemplate/storage/action/user/CActionUserFbAddFriend.h"
#include "QVTemplate/storage/action/user/CActionUserFbLink.h"
#include "QVTemplate/storage/action/user/CActionUserLikeFriend.h"
#include "QVTemplate/storage/action/user/CActionUserLogin.h"
#include "QVTemplate/storage/action/user/CActionUserRemoveFriend.h"
#include "QVTemplate/storage/action/user/CActionUserUpdateApndt.h"
#include "QVTemplate/storage/action/user/CActionUserUpdateGcmdt.h"
#include "QVTemplate/storage/action/user/CActionUserUpdateUserName.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoChatroomInfo.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoClientInfo.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoFreeGiftList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoGiftList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoIAPProductList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoIAPUpsellList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoIncentiveInfo.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoItemList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoNewsList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoPromoInfo.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoShopItemList.h"
#include "QVTemplate/storage/getinfo/catalog/CGetInfoSuggestGiftList.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoBaseDailyBonusList.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoBaseMhourBonusList.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoLvlList.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoMiniGame1Info.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoMiniGame2Info.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoMiniGame3Info.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoMiniGameInfoBase.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoRoomList.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoSocietyList.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoTrophyList.h"
#include "QVTemplate/storage/getinfo/game/CGetInfoVipList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoPlayerDailyBonus.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoPlayerInfo.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendCnt.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendRequestCnt.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendRequestList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserFriendStatus.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserGiftList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserInfo.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserLikeStatus.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserMhourBonus.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserPasscode.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserPendTrophyList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserStatList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserTrophyList.h"
#include "QVTemplate/storage/getinfo/user/CGetInfoUserVIPPoint.h"
#include "QVTemplate/storage/model/user/CTpUserStat.h"
#include "blackjack/server/CBJGameActionServerData.h"
#include "blackjack/storage/CBJGameActionUpdateUserStats.h"
#include "blackjack/storage/CBJPlayerStat.h"
#include "blackjack/transaction/model/CBJGameStatus.h"

#include <cstddef>
#include <cstdint>
#include <functional>
#include <set>
#include <string>
#include <vector>

using namespace QVTemplate::storage;
using QVTemplate::server::CActionClaimGift;
using QVTemplate::server::CActionUseGift;
using QVTemplate::server::CQVServerData;
using QVTemplate::server::CQVServerDataAction;
using QVTemplate::server::CQVServerDataGetInfo;

namespace {

// The factory tables and the envelope handle a record through these base types, whatever class
// stands behind it. Poco::SharedPtr starts a new count whenever it is made from a raw pointer, so
// a record must be wrapped once, where it is built, and then passed on by copying that pointer.
// Wrapping the same raw pointer twice would delete the record twice.
typedef Poco::SharedPtr<CQVServerDataAction> ActionPtr;
// The target needs just one kind of query back under its own type, CGetInfoUserStatList, and
// recovers it from this base pointer with cast().
typedef Poco::SharedPtr<CQVServerDataGetInfo> QueryPtr;

// Builds the identity for the transaction-list commands and for sending and using a gift. Callers
// vary just the last id: 13 for the player and table lists, 0 for the game list, 15 for the two
// gift commands. The third constructor argument, 7000000001, is past the 32-bit range, so code
// that narrowed it would end up with another number.
Poco::SharedPtr<CInGameIdentity> Identity(long long gameId)
{
    Poco::SharedPtr<CInGamePlayer> player(new CInGamePlayer());
    player->SetSN(3);
    // The raw pointer converts to the SharedPtr of the return type, which becomes its first owner;
    // the player is already held by a pointer of its own and is passed as such.
    return new CInGameIdentity(2, 5, 7000000001LL, gameId, player);
}

// Serves the CActionUseGift entry. Only the Pgid is set, the other fields stay as the CUserGift
// constructor leaves them, and every call makes a new gift, so no two commands share one.
Poco::SharedPtr<CUserGift> Gift()
{
    Poco::SharedPtr<CUserGift> g(new CUserGift());
    g->SetPgid(12);
    return g;
}

// Turns an action number into a blackjack command with fixed ids. The table calls it with 1, 2, 3,
// 6 and 7, so those five entries differ in the action type alone.
ActionPtr PerformAct(int type)
{
    // The cast checks nothing, so a number added to the table has to be a value of EBJActionType.
    // The pointer keeps the derived type because the id setters are called through it.
    auto* a = new blackjack::server::CBJGameActionServerData(static_cast<blackjack::storage::EBJActionType>(type));
    a->SetGambleId(2);
    a->SetRoomId(5);
    a->SetTableId(9);
    a->SetGameId(11);
    a->SetPid(77);
    // Ownership starts here, once the ids are set; the caller sees the command only as a
    // CQVServerDataAction.
    return ActionPtr(a);
}

// Holds factories instead of finished commands: each input runs one and gets a new record, so
// nothing a reply stored in a command can reach the next input. A class has several entries where
// its constructors or modes differ, such as three for CActionUserLogin, three for
// CActionGameListTrans and two for CActionUserLikeFriend.
const std::vector<std::function<ActionPtr()>>& Actions()
{
    // Built on the first call and kept for the process. The position of an entry is what the first
    // input byte selects, so reordering or inserting entries changes the meaning of saved inputs.
    // Appending does too: with 46 entries byte 50 picks index 4, CActionUserUpdateUserName, but
    // with 47 it would pick index 3, CActionUserRemoveFriend. One byte can reach 256 entries at
    // most. Among the arguments, 9007199254740993 is 2^53 + 1, which a double can't represent
    // exactly, and 5000000000 doesn't fit in 32 bits.
    static const std::vector<std::function<ActionPtr()>> all = {
        [] { return ActionPtr(new CActionUserFbLink("fb1", "Ann", "fbtok")); },
        [] { return ActionPtr(new CActionUserFbAddFriend("fb1", "fbtok")); },
        [] { return ActionPtr(new CActionUserAddFriend(9007199254740993LL)); },
        [] { return ActionPtr(new CActionUserRemoveFriend(5000000000LL)); },
        [] { return ActionPtr(new CActionUserUpdateUserName("Bob")); },
        [] { return ActionPtr(new CActionUserClaimDailyBonus()); },
        [] { return ActionPtr(new CActionUserClaimMultiHrsBonus()); },
        [] { return ActionPtr(new CActionUserUpdateApndt("apn", 1)); },
        [] { return ActionPtr(new CActionUserUpdateGcmdt("gcm", 0, false)); },
        [] { return ActionPtr(new CActionUserLikeFriend({1, 5000000000LL})); },
        [] { return ActionPtr(new CActionUserLikeFriend({3}, 2, 5, 9, 0)); },
        [] { return ActionPtr(new CActionUserLogin("udid")); },
        [] { return ActionPtr(new CActionUserLogin("udid", 5000000000LL, "code")); },
        [] { return ActionPtr(new CActionUserLogin("udid", "fb1", "fbtok")); },
        [] { return ActionPtr(new CActionGameGetTable(2, 5, 1)); },
        [] { return ActionPtr(new CActionGameJoin(2, 5, 9, true)); },
        [] { return ActionPtr(new CActionGameStartGame(2, 5, 9, 0, 0)); },
        [] { return ActionPtr(new CActionGameLeave(2, 5, 9, 11, 77, false, -1)); },
        [] { return ActionPtr(new CActionGameBecomePlayer(2, 5, 9, 77, 12)); },
        [] { return ActionPtr(new CActionGameBecomeViewer(2, 5, 9, 77, 0)); },
        [] { return ActionPtr(new CActionGameGetGameStatus(true)); },
        [] { return ActionPtr(new CActionGameListTrans(CActionGameListTrans::eLIST_PLAYER_TXN, Identity(13), 21)); },
        [] { return ActionPtr(new CActionGameListTrans(CActionGameListTrans::eLIST_TABLE_TXN, Identity(13), 22)); },
        [] { return ActionPtr(new CActionGameListTrans(CActionGameListTrans::eLIST_GAME_TXN, Identity(0), 23)); },
        [] { return ActionPtr(new CActionGameClaimReward(2, 5, 9, 14, 77, 100, 3, 0, 6)); },
        [] { return ActionPtr(new CActionGameClaimMiniReward(1, 2, 3, 4, 5, 6, 7, 8, 9)); },
        [] { return ActionPtr(new CActionGameInviteFriendTojoinGame({4, 5}, 5, 9, 2)); },
        [] { return ActionPtr(new CActionSendGift(3, {8}, Identity(15))); },
        [] { return ActionPtr(new CActionUseGift(77, Gift(), Identity(15))); },
        [] { return ActionPtr(new CActionClaimGift("req1", 5000000000LL, 4)); },
        [] { return ActionPtr(new CActionPaymentVerify(5000000000LL, "rcpt", 1.99, "USD", "u1")); },
        [] { return ActionPtr(new CActionNoticeClaimReward(12, 7, 1700000000000LL)); },
        [] { return ActionPtr(new CActionNoticeUpdateApndt("apn")); },
        [] { return ActionPtr(new CActionNoticeUpdateGcmdt("gcm", false)); },
        [] { return ActionPtr(new CActionTrackLaunch("u-1")); },
        [] { return ActionPtr(new CActionTrackInstall("udid")); },
        [] { return ActionPtr(new CActionTrackNoticeOpen(12, 7)); },
        [] { return ActionPtr(new CActionPromoteActRedeem(3)); },
        [] { return ActionPtr(new CActionCrossSellRedeem("r1", "c1")); },
        [] { return PerformAct(1); },
        [] { return PerformAct(2); },
        [] { return PerformAct(3); },
        [] { return PerformAct(6); },
        [] { return PerformAct(7); },
        [] { return ActionPtr(new blackjack::storage::CBJGameActionUpdateUserStats(1, 2, 3, 4, 5, 6, 7, {1, 2})); },
        [] { return ActionPtr(new blackjack::transaction::CBJGameStatus(5, 9, 11, true)); },
    };
    return all;
}

// The counterpart of Actions() for getinfo queries, called up to three times per input. The
// factories matter here as well: the same entry can be picked twice in one input, and each pick
// has to be an object of its own.
const std::vector<std::function<QueryPtr()>>& Queries()
{
    // There are 38 entries, and the same rule on order and count applies, now for input bytes 1 to
    // 3. CGetInfoUserStatList sits at index 35, so bytes 35, 73 and 111 all select it. The id
    // 4294967297 is 2^32 + 1 and would turn into 1 if it were cut to 32 bits.
    static const std::vector<std::function<QueryPtr()>> all = {
        [] { return QueryPtr(new CGetInfoChatroomInfo(5ull)); },
        [] { return QueryPtr(new CGetInfoClientInfo("1.2")); },
        [] { return QueryPtr(new CGetInfoFreeGiftList()); },
        [] { return QueryPtr(new CGetInfoGiftList()); },
        [] { return QueryPtr(new CGetInfoIAPProductList()); },
        [] { return QueryPtr(new CGetInfoIAPUpsellList(2)); },
        [] { return QueryPtr(new CGetInfoIncentiveInfo(CGetInfoIncentiveInfo::eTYPE_FB_LINK)); },
        [] { return QueryPtr(new CGetInfoItemList()); },
        [] { return QueryPtr(new CGetInfoNewsList()); },
        [] { return QueryPtr(new CGetInfoPromoInfo(CGetInfoPromoInfo::eTYPE_LOBBY)); },
        [] { return QueryPtr(new CGetInfoShopItemList()); },
        [] { return QueryPtr(new CGetInfoSuggestGiftList()); },
        [] { return QueryPtr(new CGetInfoBaseDailyBonusList()); },
        [] { return QueryPtr(new CGetInfoBaseMhourBonusList()); },
        [] { return QueryPtr(new CGetInfoLvlList()); },
        [] { return QueryPtr(new CGetInfoMiniGame1Info()); },
        [] { return QueryPtr(new CGetInfoMiniGame2Info()); },
        [] { return QueryPtr(new CGetInfoMiniGame3Info()); },
        [] { return QueryPtr(new CGetInfoRoomList(std::vector<int>{2})); },
        [] { return QueryPtr(new CGetInfoSocietyList()); },
        [] { return QueryPtr(new CGetInfoTrophyList({2, 5})); },
        [] { return QueryPtr(new CGetInfoVipList()); },
        [] { return QueryPtr(new CGetInfoPlayerDailyBonus()); },
        [] { return QueryPtr(new CGetInfoPlayerInfo(4294967297LL)); },
        [] { return QueryPtr(new CGetInfoUserFriendCnt()); },
        [] { return QueryPtr(new CGetInfoUserFriendList(1)); },
        [] { return QueryPtr(new CGetInfoUserFriendRequestCnt()); },
        [] { return QueryPtr(new CGetInfoUserFriendRequestList()); },
        [] { return QueryPtr(new CGetInfoUserFriendStatus(9)); },
        [] { return QueryPtr(new CGetInfoUserGiftList(77, CGetInfoUserGiftList::eUSERGIFTLIST_UNUSED)); },
        [] { return QueryPtr(new CGetInfoUserInfo(new CUser)); },
        [] { return QueryPtr(new CGetInfoUserLikeStatus(9)); },
        [] { return QueryPtr(new CGetInfoUserMhourBonus()); },
        [] { return QueryPtr(new CGetInfoUserPasscode()); },
        [] { return QueryPtr(new CGetInfoUserPendTrophyList()); },
        [] { return QueryPtr(new CGetInfoUserStatList({2, 3}, 77)); },
        [] { return QueryPtr(new CGetInfoUserTrophyList(77)); },
        [] { return QueryPtr(new CGetInfoUserVIPPoint()); },
    };
    return all;
}

} // namespace

// The libFuzzer entry point, called many times in one process. Everything made for an input is
// held by local smart pointers and goes away on return; just the two factory tables stay. For the
// bytes 50, 35, 73, 0 followed by a body, the command is CActionUserUpdateUserName and the queries
// are the statistics list, attached once, and the chatroom info.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    // Four selector bytes are needed before data[0] to data[3] may be read. An input of exactly
    // four bytes goes on, with an empty body.
    if (size < 4)
        return 0;
    // AutoPtr takes over the reference the new envelope starts with and releases it on return.
    Poco::AutoPtr<CQVServerData> envelope(new CQVServerData());
    // The remainder keeps any byte inside the table, and the last pair of parentheses runs the
    // chosen factory.
    envelope->SetAction(Actions()[data[0] % Actions().size()]());
    // Names already attached to this envelope, so that it gets at most one query per name.
    std::set<std::string> names;
    // A second handle on the attached statistics query, if there is one, for reading its reply
    // after the envelope has processed the body.
    Poco::SharedPtr<CGetInfoUserStatList> stats;
    for (size_t i = 1; i < 4; ++i)
    {
        QueryPtr q = Queries()[data[i] % Queries().size()]();
        // insert() reports false for a name already present. The repeated query is then dropped
        // and destroyed at the end of this pass, since q is its sole owner. The first pass can't
        // be skipped, so at least one query is attached.
        if (!names.insert(q->GetName()).second)
            continue;
        envelope->AddGetInfo(q);
        // cast() gives a null pointer for a query of another class. Without the test on stats, the
        // bytes 35, 0, 1 would find the statistics query in the first pass and lose it again in
        // the second.
        if (!stats)
            stats = q.cast<CGetInfoUserStatList>();
    }
    // The command and queries have to be attached by now, as the reply is parsed for them. The
    // length is passed explicitly, so zero bytes in the body don't end it early. No outcome is
    // checked: a refused body is as valid a result as a parsed one.
    envelope->ProcessResponse(std::string(reinterpret_cast<const char*>(data) + 4, size - 4));
    if (stats)
    {
        // Both records are built from the same stored reply, and this happens even if the body was
        // refused or held no statistics, so they must cope with whatever GetJResponse() returns
        // then. The sum below is thrown away; it is there to run the getters.
        CTpUserStat tp(stats->GetJResponse());
        blackjack::storage::CBJPlayerStat bj(stats->GetJResponse());
        (void)(tp.GetWinBiggestChipsCount() + bj.GetWinBiggestChipsCount());
    }
    return 0;
}
