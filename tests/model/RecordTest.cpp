// Defaults and copy semantics of the value records, as a table of cases: each case computes
// a text from fresh records and names the text it must give.
#include <gtest/gtest.h>
#include "ModelTestUtil.h"
#include <ctime>
#include <functional>
#include <sstream>
#include <Poco/AutoPtr.h>

#include "QVTemplate/storage/store/CAbstractManagerData.h"
#include "QVTemplate/storage/model/game/CChatMessageInfo.h"
#include "QVTemplate/storage/model/user/CGeneralStat.h"
#include "QVTemplate/storage/model/popup/CGenericPopupInfo.h"
#include "QVTemplate/storage/model/shop/CGift.h"
#include "QVFramework/shop/CQVProduct.h"
#include "QVTemplate/storage/model/shop/CIAPProduct.h"
#include "QVTemplate/storage/model/shop/CIAPProductInfo.h"
#include "QVTemplate/storage/model/popup/CInGameMenuPopupInfo.h"
#include "QVTemplate/storage/model/shop/CIncentiveInfo.h"
#include "QVTemplate/storage/model/shop/CItemCate.h"
#include "QVTemplate/storage/model/user/CLevel.h"
#include "QVTemplate/storage/model/bonus/CMhourBonus.h"
#include "QVTemplate/storage/model/bonus/CMiniGameCell.h"
#include "QVTemplate/storage/model/bonus/CMiniGameResult.h"
#include "QVTemplate/storage/model/bonus/CMiniGameReward.h"
#include "QVTemplate/storage/model/popup/CNews.h"
#include "QVTemplate/storage/model/shop/CPromoInfo.h"
#include "QVTemplate/storage/model/shop/CShopItemInfo.h"
#include "QVTemplate/storage/model/game/CSociety.h"
#include "QVTemplate/storage/model/shop/CSuggestGift.h"
#include "QVTemplate/storage/model/user/CTrophy.h"
#include "QVTemplate/storage/model/user/CUser.h"
#include "QVTemplate/storage/model/user/CUserBonus.h"
#include "QVTemplate/storage/model/user/CUserGift.h"
#include "QVTemplate/storage/model/user/CUserInfo.h"
#include "QVTemplate/storage/model/user/CUserMhourBonus.h"
#include "QVTemplate/storage/model/user/CVIPStatus.h"
#include "QVTemplate/storage/model/user/CVip.h"

using namespace QVTemplate::storage;

namespace {

using modeltest::Text;

// Eighteen values come out for sixteen fields, because the playing record counts as one field but
// contributes three numbers. The order here is the order in kFilledPlayer and in the "player" and
// "user" default texts, so a getter added or moved here must be matched in all three.
std::string PlayerText(const CPlayer& p)
{
    const CPlaying at = p.GetPlaying();
    return Text(p.GetPid(), p.GetFbid(), p.GetPicFbid(), p.GetPicFile(), p.GetName(), p.GetTitle(), p.GetLvl(),
                p.GetExp(), p.GetGold(), p.GetChip(), p.GetTicket(), p.GetLike(), p.GetVip(), p.GetLastLogin(),
                at.GetGamebleId(), at.GetRoomId(), at.GetTableId(), p.GetOnlineStatus());
}

// Every field gets a value other than its default, so a field that a copy leaves out shows up as 0
// or an empty text. The parameter is a CPlayer reference so that the user copy case can fill the
// player part of a CUser with it.
void FillPlayer(CPlayer& p)
{
    CPlaying at;
    at.SetGamebleId(2);
    at.SetRoomId(3);
    // 2^40 is 1099511627776, and its low 32 bits are all zero, so a table id squeezed through a
    // 32-bit integer would read 0.
    at.SetTableId(1LL << 40);
    p.SetPid(1LL << 33); p.SetFbid("fb"); p.SetPicFbid("pic"); p.SetPicFile(true); p.SetName("Ann");
    // The chip count 5000000000 lies above 2^32 (4294967296), so a 32-bit step on its way would
    // change the text.
    p.SetTitle("Ace"); p.SetLvl(7); p.SetExp(70); p.SetGold(8); p.SetChip(5000000000LL); p.SetTicket(4);
    // A stream at its default six significant digits writes this last login as 1.7e+09, which is
    // the form kFilledPlayer holds.
    p.SetLike(5); p.SetVip(2); p.SetLastLogin(1700000000.0); p.SetPlaying(at); p.SetOnlineStatus(true);
}

// One row of either table. Both tables feed the same test body, so a new check on a record usually
// needs only a new row.
struct RecordCase
{
    const char* name;
    // Runs inside the test, not while the table is being set up, and creates its own records on
    // each call. No row can therefore see what another has changed.
    std::function<std::string()> actual;
    std::string expected;
};

// Has to stand above kCopies: objects in one source file are initialised in the order they are
// defined, and kCopies copies this string into its rows.
const std::string kFilledPlayer = "8589934592|fb|pic|1|Ann|Ace|7|70|8|5000000000|4|5|2|1.7e+09|2|3|1099511627776|1";

// An empty text leaves nothing between two bars, so "0||0" reads as zero, empty, zero. Booleans
// print as 1 or 0, and an isNull() column gives 1 where the record starts without the object. Not
// all defaults are zero: a multiplier of 1, a reward index of -1 and a product type of -1 are
// pinned here, the last being distinct from type 0, the chip pack.
const RecordCase kDefaults[] = {
    {"level", [] { CLevel r; return Text(r.GetLevel(), r.GetTitle(), r.GetExp(), r.GetRewardGold(), r.GetRewardChip(), r.GetRewardTicket()); }, "0||0|0|0|0"},
    {"vip multiplier is one", [] { CVip r; return Text(r.GetVip(), r.GetPoint(), r.GetMulti(), r.GetGiftDur()); }, "0|0|1|0"},
    {"trophy holds a reward", [] { CTrophy r; return Text(r.GetTid(), r.GetName(), r.GetMHourReward().isNull(), r.GetMHourReward()->GetRewardType()); }, "0||0|0"},
    {"item", [] { CItem r; return Text(r.GetIid(), r.GetType(), r.GetName(), r.GetChipPrice(), r.GetGoldPrice(), r.GetDur(), r.GetAnimationMode()); }, "0|0||0|0|0|0"},
    {"category list is there and empty", [] { CItemCate r; return Text(r.GetCateId(), r.GetShopItemList()->size()); }, "0|0"},
    {"shop info", [] { CShopItemInfo r; return Text(r.GetItemCate().isNull(), r.GetItemMap()->size()); }, "0|0"},
    {"suggest gift", [] { CSuggestGift r; return Text(r.GetWinMin(), r.GetWinMax(), r.GetWinMtpMax(), r.GetWinMtpMin(), r.GetIid()); }, "0|0|0|0|0"},
    {"mini-game reward", [] { CMiniGameReward r; return Text(r.GetChance(), r.GetChip(), r.GetGold(), r.GetGiftIds()->size()); }, "0|0|0|0"},
    {"mini-game cell", [] { CMiniGameCell r; return Text(r.GetCellType(), r.GetAmount()); }, "0|0"},
    {"mini-game result draws nothing", [] { CMiniGameResult r; return Text(r.GetCellType(), r.GetRewardIndex(), r.GetIsWin()); }, "0|-1|0"},
    {"player", [] { return PlayerText(CPlayer()); }, "0|||0|||0|0|0|0|0|0|0|0|0|0|0|0"},
    {"user", [] { CUser r; return Text(r.GetTxnCount(), PlayerText(r)); }, "0|0|||0|||0|0|0|0|0|0|0|0|0|0|0|0"},
    {"vip status", [] { CVIPStatus r; return Text(r.GetPoint(), r.GetNextPointDiff()); }, "0|0"},
    {"user info", [] { Poco::AutoPtr<CUserInfo> r(new CUserInfo); return Text(r->GetUserId(), r->GetUser().isNull()); }, "0|1"},
    {"general stat", [] { CGeneralStat r; return Text(r.GetFriendCount(), r.GetRecevieGiftCount(), r.GetSendGiftCount(), r.GetWinChipTotalCount(), r.GetConsecPlayCount(), r.GetConsecWinCount(), r.GetPlayerPerDayCount()); }, "0|0|0|0|0|0|0"},
    {"society", [] { CSociety r; return Text(r.GetPid(), r.GetName(), r.GetVipTier(), r.GetPicFile(), r.GetPlaying().GetTableId()); }, "0||0|0|0"},
    {"multi-hour step", [] { CMhourBonus r; return Text(r.GetRwdType(), r.GetRwdQty(), r.GetSrc(), r.GetSrcQty()); }, "0|0|0|0"},
    {"daily bonus state", [] { CUserBonus r; return Text(r.GetConDay(), r.GetActive(), r.GetNextCutOffTs()); }, "0|0|0"},
    {"multi-hour state holds an empty list", [] { CUserMhourBonus r; return Text(r.GetMhourBonusList().isNull(), r.GetMhourBonusList()->size(), r.GetActive()); }, "0|0|0"},
    {"incentive has no reward", [] { CIncentiveInfo r; return Text(r.GetReward().isNull()); }, "1"},
    {"news", [] { CNews r; return Text(r.GetNid(), r.GetTitle(), r.GetTimestamp()); }, "0||0"},
    {"promotion", [] { CPromoInfo r; return Text(r.GetPmid(), r.GetLinkType(), r.GetImgPath().isNull()); }, "0|0|1"},
    {"chat line colours black, not custom", [] { CChatMessageInfo r; auto c = r.GetNameColor(); auto m = r.GetMessageColor(); return Text(int(c.r + c.g + c.b + m.r + m.g + m.b), r.IsNameColorCustom(), r.IsMessageColorCustom(), r.GetPlayerId()); }, "0|0|0|0"},
    {"gift", [] { CGift r; return Text(r.GetIid(), r.GetName(), r.GetType()); }, "0||0"},
    {"user gift", [] { CUserGift r; return Text(r.GetPgid(), r.GetFrmPid(), r.GetFrmName(), r.GetFrmPicFile(), r.GetIid(), r.GetDur()); }, "0|0||0|0|0"},
    {"product", [] { CIAPProduct r; return Text(r.GetType(), r.GetGoldAmount(), r.GetVipPoint(), r.GetIsCSM(), r.GetHasStoreProduct(), r.GetItunesPrice(), CIAPProduct::TAG_POPULAR); }, "-1|0|0|1|0|0|popular"},
    {"generic popup", [] { Poco::AutoPtr<CGenericPopupInfo> r(new CGenericPopupInfo);
        // The six texts are joined into one last column, so the expected text can end in a bar
        // only if all six are empty.
        return Text(r->GetType(), r->GetWithCloseButton(), r->GetButtonType(), r->GetZOrder(), r->GetTouchPriority(), r->GetHandler() == nullptr,
                    r->GetTitle() + r->GetMessage() + r->GetCcbFile() + r->GetPopupTag() + r->GetYesButtonText() + r->GetNoButtonText() + r->GetOkButtonText()); }, "2|1|1|-1|-130|1|"},
};

// These rows change one object and read another, or read again through a getter. The expected text
// thus tells whether the two share state or hold their own.
const RecordCase kCopies[] = {
    {"player assignment copies all sixteen fields",
     [] { CPlayer a; FillPlayer(a); CPlayer b; b = a; return PlayerText(b); }, kFilledPlayer},
    {"player copy construction",
     [] { CPlayer a; FillPlayer(a); CPlayer b(a); return PlayerText(b); }, kFilledPlayer},
    {"playing getter hands out a copy",
     [] { CPlayer a; FillPlayer(a); CPlaying at = a.GetPlaying(); at.SetTableId(1); return Text(a.GetPlaying().GetTableId()); }, "1099511627776"},
    {"user copy keeps the transaction count",
     [] { CUser a; FillPlayer(a); a.SetTxnCount(12); CUser b(a); return Text(b.GetTxnCount(), b.GetChip()); }, "12|5000000000"},
    {"general stat assignment copies all seven",
     [] { CGeneralStat a; a.SetFriendCount(1); a.SetRecevieGiftCount(2); a.SetSendGiftCount(3); a.SetWinChipTotalCount(4);
          // Seven different numbers are used so that two swapped fields are noticed as well as a
          // forgotten one.
          a.SetConsecPlayCount(5); a.SetConsecWinCount(6); a.SetPlayerPerDayCount(7); CGeneralStat b; b = a;
          return Text(b.GetFriendCount(), b.GetRecevieGiftCount(), b.GetSendGiftCount(), b.GetWinChipTotalCount(), b.GetConsecPlayCount(), b.GetConsecWinCount(), b.GetPlayerPerDayCount()); },
     "1|2|3|4|5|6|7"},
    {"society copy", [] { CSociety a; a.SetPid(9); a.SetName("n"); a.SetVipTier(3); CPlaying at; at.SetRoomId(4); a.SetPlaying(at);
                         CSociety b; b = a; return Text(b.GetPid(), b.GetName(), b.GetVipTier(), b.GetPlaying().GetRoomId()); }, "9|n|3|4"},
    {"society id keeps all 64 bits", [] { CSociety a; a.SetPid(4294967301LL); return Text(a.GetPid()); }, "4294967301"},
    {"society id is sign-extended", [] { CSociety a; a.SetPid(-2); return Text(a.GetPid()); }, "-2"},
    {"trophy copy shares its reward record",
     [] { CTrophy a; CTrophy b(a); b.GetMHourReward()->SetRewardQuantity(9); return Text(a.GetMHourReward()->GetRewardQuantity()); }, "9"},
    {"category entry appended through the getter is the category's",
     [] { CItemCate c; Poco::SharedPtr<CShopItem> e(new CShopItem); e->SetIid(4); c.GetShopItemList()->push_back(e);
          // The list is fetched afresh for each call. Were the getter to hand out a copy, the
          // appended entry would be lost and the size would be 0.
          return Text(c.GetShopItemList()->size(), c.GetShopItemList()->front()->GetIid()); }, "1|4"},
    {"multi-hour step appended through one getter shows through the other",
     [] { CUserMhourBonus r; r.GetMhourBonusList()->push_back(Poco::SharedPtr<CMhourBonus>(new CMhourBonus)); const CUserMhourBonus& c = r; return Text(c.GetMhourBonusList()->size()); }, "1"},
    {"mini-game reward copy owns its gift ids",
     [] { CMiniGameReward a; a.GetGiftIds()->push_back(5); CMiniGameReward b(a); b.GetGiftIds()->push_back(7); a = CMiniGameReward(b);
          // b starts from a's single id and gains 7, then a is assigned from a copy of b, so both
          // end with two ids. c is made from nothing and holds just its own id, which shows that
          // fresh records do not share one list.
          CMiniGameReward c; c.GetGiftIds()->push_back(1); return Text(a.GetGiftIds()->size(), b.GetGiftIds()->size(), c.GetGiftIds()->size()); }, "2|2|1"},
    {"shop info copy owns its map, shares its items",
     [] { CShopItemInfo a; Poco::SharedPtr<CItem> item(new CItem); (*a.GetItemMap())[3] = item; CShopItemInfo b(a); b.GetItemMap()->erase(3);
          // Erasing key 3 from b leaves a's map with its entry, hence 1 and 0. The rename goes
          // through the outside pointer to the very item that a's map refers to, so c, copied from
          // a, reads "x".
          item->SetName("x"); CShopItemInfo c(a); return Text(a.GetItemMap()->size(), b.GetItemMap()->size(), (*c.GetItemMap())[3]->GetName()); }, "1|0|x"},
    {"promotion image path getters share the record",
     [] { CPromoInfo p; p.SetImgPath(new CPromoInfo::CImgPath); p.GetImgPath()->SetHomeBanner("b.png"); return Text(p.GetImgPath()->GetHomeBanner()); }, "b.png"},
    {"name colour set to black counts as custom",
     [] { CChatMessageInfo r; r.SetNameColor(CChatMessageInfo::SColor()); return Text(r.IsNameColorCustom(), r.IsMessageColorCustom()); }, "1|0"},
    {"in-game menu room type from the room list's numbers, others ignored",
     [] { Poco::AutoPtr<CInGameMenuPopupInfo> r(new CInGameMenuPopupInfo); std::string out = Text(r->GetRoomType(), r->GetMenuPopupButtonMode());
          // Numbers 1, 2 and 3 become room types 0, 1 and 2. Starting with 3 moves the type to 2,
          // so the following 0 and 4 can be seen to leave it alone; from the initial 0, ignoring a
          // number and resetting to zero would look the same. Then 1 gives 0 and 2 gives 1.
          for (int n : {3, 0, 4, 1, 2}) { r->SetRoomType(n); out += "," + Text(r->GetRoomType()); } return out; }, "0|0,2,2,2,0,1"},
    {"message colour is kept",
     [] { CChatMessageInfo r; CChatMessageInfo::SColor c; c.g = 200; r.SetMessageColor(c); return Text(int(r.GetMessageColor().g), r.IsMessageColorCustom()); }, "200|1"},
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of
// RecordCase. Without it a row would be printed as raw bytes.
void PrintTo(const RecordCase& c, std::ostream* os) { *os << c.name; }

class RecordTable : public ::testing::TestWithParam<RecordCase> {};

TEST_P(RecordTable, GivesTheExpectedText)
{
    EXPECT_EQ(GetParam().actual(), GetParam().expected) << GetParam().name;
}

// Rows are numbered by position in the test names, as in
// Defaults/RecordTable.GivesTheExpectedText/0. Inserting a row in the middle renumbers those after
// it, which matters to any filter that selects by number.
INSTANTIATE_TEST_SUITE_P(Defaults, RecordTable, ::testing::ValuesIn(kDefaults));
INSTANTIATE_TEST_SUITE_P(Copies, RecordTable, ::testing::ValuesIn(kCopies));

TEST(PromoInfo, StartAndEndAreTheMomentItWasMade)
{
    // The clock is read before and after construction, so the stamp is checked against a range and
    // the test still passes when a second ticks over in between.
    const int before = static_cast<int>(std::time(nullptr));
    CPromoInfo p;
    const int after = static_cast<int>(std::time(nullptr));
    EXPECT_GE(p.GetStartTs(), before);
    EXPECT_LE(p.GetStartTs(), after);
    // An exact comparison: the two stamps get no allowance for a second passing between them.
    EXPECT_EQ(p.GetStartTs(), p.GetEndTs());
}

TEST(GenericPopupInfo, TitleAndMessageAreTheSameThroughEitherInterface)
{
    Poco::AutoPtr<CGenericPopupInfo> generic(new CGenericPopupInfo);
    // A second view of the same object. The title is written through the base and the message
    // through the derived type, so both directions are covered.
    CPopupInfo& base = *generic;
    base.SetTitle("Bonus");
    generic->SetMessage("Claim it");
    EXPECT_EQ(generic->GetTitle(), "Bonus");
    EXPECT_EQ(base.GetTitle(), "Bonus");
    EXPECT_EQ(base.GetMessage(), "Claim it");
    // Naming the class in the call switches off virtual dispatch, so the base's own getter runs
    // instead of the override.
    EXPECT_EQ(generic->CPopupInfo::GetTitle(), ""); // the base's own texts stay empty
}

// Counts deletions of a counted record.
template <typename Base>
class CountedProbe : public Base
{
public:
    explicit CountedProbe(int& deleted) : m_deleted(deleted) {}
    // The override keyword makes compilation fail if Base has no virtual destructor. That matters
    // because the count is released in the base, and deleting from there reaches this destructor
    // only when it is virtual.
    ~CountedProbe() override { ++m_deleted; }

private:
    // Refers to a counter owned by the test, which must outlive the probe because the destructor
    // writes to it.
    int& m_deleted;
};

template <typename T>
class CountedBase : public ::testing::Test {};
// A type added here must be default constructible, have a virtual destructor and offer
// referenceCount() along with what Poco::AutoPtr needs.
typedef ::testing::Types<CBaseInfo, CAbstractManagerData> CountedBases;
TYPED_TEST_SUITE(CountedBase, CountedBases);

TYPED_TEST(CountedBase, LastAutoPtrDeletesTheRecord)
{
    int deleted = 0;
    {
        // An AutoPtr built from a raw pointer takes over the reference the object is born with and
        // adds none, so the count is 1.
        Poco::AutoPtr<TypeParam> first(new CountedProbe<TypeParam>(deleted));
        EXPECT_EQ(first->referenceCount(), 1);
        {
            // Copying an AutoPtr adds a reference, and the end of this inner block gives it back,
            // taking the count from 2 to 1 with nothing deleted yet.
            Poco::AutoPtr<TypeParam> second = first;
            EXPECT_EQ(first->referenceCount(), 2);
        }
        EXPECT_EQ(deleted, 0);
    }
    // Checked outside the block, since the first pointer has to be gone before the deletion can
    // have happened.
    EXPECT_EQ(deleted, 1);
}

TEST(CountedBase, ACopiedRecordStartsItsOwnCount)
{
    Poco::AutoPtr<CPopupInfo> a(new CPopupInfo);
    // Raises the count to 2 before the copy is made, so a count copied along with the fields would
    // show in b. Such a record would never drop to zero and would leak.
    Poco::AutoPtr<CPopupInfo> extra = a;
    Poco::AutoPtr<CPopupInfo> b(new CPopupInfo(*a));
    EXPECT_EQ(b->referenceCount(), 1);
    EXPECT_EQ(a->referenceCount(), 2);
}

Poco::SharedPtr<CIAPProduct> Product(const std::string& id, int type)
{
    Poco::SharedPtr<CIAPProduct> p(new CIAPProduct);
    p->SetIdentifier(id);
    p->SetType(type);
    return p;
}

// Only the price and the server's JSON vary between cases; the other values are fixed, and the
// test compares them literally.
QVFramework::CQVProductPtr ShopProduct(const std::string& price, const std::string& serverJson)
{
    QVFramework::CQVProductPtr p(new QVFramework::CQVProduct());
    p->SetProductId("com.felthaven.chips1");
    p->SetDisplayName("Store title");
    p->SetDisplayDescription("Store text");
    p->SetDisplayPrice(price);
    p->SetCurrency("EUR");
    // Negative on purpose: widened without its sign, a 32-bit -5 would come out as 4294967291.
    p->SetItemId(-5);
    p->SetJSONResponseFromGameSvr(serverJson);
    return p;
}

// Covers the values that come from the server's entry. What the store supplies is left out and
// checked separately in the test.
std::string PackText(const CIAPProduct& p)
{
    return Text(p.GetType(), p.GetGoldAmount(), p.GetChipAmount(), p.GetTicketAmount(), p.GetNewGoldAmount(),
                p.GetNewChipAmount(), p.GetNewTicketAmount(), p.GetTag(), p.GetName(), p.GetDesc(), p.GetVipPoint(),
                p.GetIsCSM());
}

TEST(IAPProduct, FromTheShopsProduct)
{
    struct Case
    {
        const char* name;
        std::string price;
        std::string server;
        // Follows the price text, not the JSON: the one row with an empty price is the one that
        // expects false.
        bool hasStore;
        std::string pack;
    };
    // Without a usable JSON object the pack keeps its defaults, type -1 and the CSM flag 1. Once
    // an object is read, missing or wrongly typed members become 0 or empty, so the same two
    // columns turn to 0 and 0. In the full entry "new_amount" has no ticket, which is why the
    // seventh column is 0 although "amount" gives 3.
    const Case cases[] = {
        {"no server entry", "$0.99", "", true, "-1|0|0|0|0|0|0||||0|1"},
        {"not JSON", "", "{oops", false, "-1|0|0|0|0|0|0||||0|1"},
        {"JSON but not an object", "$1", "[1,2]", true, "-1|0|0|0|0|0|0||||0|1"},
        {"no type is a chip pack", "$1", "{\"name\":\"Pile\"}", true, "0|0|0|0|0|0|0||Pile||0|0"},
        {"null tag stays empty", "$1", "{\"type\":1,\"tag\":null}", true, "1|0|0|0|0|0|0||||0|0"},
        {"full entry", "$4.99",
         "{\"type\":1,\"amount\":{\"gold\":20,\"chip\":5000000000,\"ticket\":3},"
         "\"new_amount\":{\"gold\":30,\"chip\":6000000000},\"tag\":\"popular\",\"name\":\"Gold\","
         "\"desc\":\"Lots\",\"vip_point\":7,\"is_csm\":true}",
         true, "1|20|5000000000|3|30|6000000000|0|popular|Gold|Lots|7|1"},
        {"members of the wrong kind read as missing", "$1",
         "{\"type\":\"x\",\"amount\":{\"chip\":\"many\"},\"name\":5,\"vip_point\":[]}", true,
         "0|0|0|0|0|0|0||||0|0"},
    };
    for (const Case& c : cases)
    {
        // Adds the row's name to any failure in this pass; the expectations below would otherwise
        // not tell which row they were checking.
        SCOPED_TRACE(c.name);
        CIAPProduct p(ShopProduct(c.price, c.server));
        EXPECT_EQ(p.GetIdentifier(), "com.felthaven.chips1");
        EXPECT_EQ(p.GetItunesTitle(), "Store title") << "the store's title never becomes the pack's name";
        EXPECT_EQ(p.GetItunesDesc(), "Store text");
        EXPECT_EQ(p.GetDisplayPrice(), c.price);
        EXPECT_EQ(p.GetGPPrice(), c.price);
        EXPECT_EQ(p.GetHasStoreProduct(), c.hasStore);
        EXPECT_EQ(p.GetRefId(), -5) << "the item id is sign-extended";
        // The store's price stays a text: even "$4.99" is not turned into a number here, and the
        // currency "EUR" does not reach the iTunes field either.
        EXPECT_EQ(p.GetItunesPrice(), 0.0);
        EXPECT_EQ(p.GetItunesCur(), "");
        EXPECT_EQ(PackText(p), c.pack);
    }
}

TEST(IAPProductInfo, SortsByKindAndKeepsTheFirstOfAnIdentifier)
{
    // Holds one identifier twice, and two types, 3 and 7, that belong to none of the chip, gold
    // and ticket lists.
    CIAPProductListPtr list(new CIAPProductList{Product("chips", 0), Product("gold", 1), Product("chips", 0),
                                                 Product("tickets", 2), Product("fourth", 3), Product("odd", 7)});
    CIAPProductInfo info(list);
    // Compares the pointers, so the catalogue must keep the very list it was given and not a copy.
    EXPECT_EQ(info.GetProductList(), list);
    EXPECT_EQ(info.GetProductList()->size(), 6u);
    // The lists by kind keep duplicates: both "chips" entries are counted, though the map has room
    // for one.
    EXPECT_EQ(info.GetChipProductList()->size(), 2u);
    EXPECT_EQ(info.GetGoldProductList()->size(), 1u);
    EXPECT_EQ(info.GetTicketProductList()->size(), 1u);
    // Six products with "chips" repeated leave five keys. Types 3 and 7 are among them, so a
    // product outside the three lists can still be found by its identifier.
    EXPECT_EQ(info.GetProductMap()->size(), 5u);
    EXPECT_EQ((*info.GetProductMap())["chips"], list->at(0));
    EXPECT_EQ((*info.GetProductMap())["odd"]->GetType(), 7);
}

TEST(IAPProductInfo, AnEmptyListPointerGivesAnEmptyCatalogue)
{
    // The braces matter: with parentheses this line would declare a function named info instead of
    // creating an object.
    CIAPProductInfo info{CIAPProductListPtr()};
    // An ASSERT, because the next line dereferences the list and must not run if it is null.
    ASSERT_FALSE(info.GetProductList().isNull());
    EXPECT_TRUE(info.GetProductList()->empty());
    EXPECT_TRUE(info.GetProductMap()->empty());
}

} // namespace
