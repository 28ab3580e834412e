/*
 * Adds to a person what only a seated player has: seat, chips, bets, insurance, gift and presence
 * flags. Map reads the Facebook ids and gift by hand, lets CBJPerson::Map run the bindings, then
 * takes the bet from the first hand. The chip balance lives in the inherited player and is reached
 * through GetChip and SetChip, so AddChip, DeductChip and the "chip" binding all work on one
 * value. Copying, assignment and Sync share CopyPlayerFields, while Sync and Clone also give the
 * result its own hands.
 */
#include "blackjack/storage/CBJPlayer.h"
#include "QVTemplate/utils/ChipsUtil.h"

#include "engine/debug/ConsoleLog.h"

#include <Poco/NumberParser.h>

#include <ctime>

#include <string>

namespace blackjack {
namespace storage {

namespace {
// Zero is passed explicitly because a default-constructed Poco::Timestamp is the current time.
const Poco::Timestamp kEpoch(0);

// Accepts a JSON integer or decimal text, so 42 and "42" both give 42. The output is written only
// on success; after false it still holds its earlier value.
bool Read64(const Json::Value& v, long long& out)
{
    if (v.isIntegral())
    {
        out = v.asInt64();
        return true;
    }
    Poco::Int64 parsed = 0;
    if (v.isString() && Poco::NumberParser::tryParse64(v.asString(), parsed))
    {
        out = parsed;
        return true;
    }
    return false;
}
} // namespace

// Position -1 means no seat, so a new player does not count as playing until one is set. The gift
// end time starts in 1970 and therefore lies in the past.
CBJPlayer::CBJPlayer()
    : m_bIsInsuranceBought(false)
    , m_bIsVirtual(false)
    , m_llBet(0)
    , m_llTotalBetAmount(0)
    , m_llWinInsuranceChip(0)
    , m_bIsIdle(false)
    , m_iPosition(-1)
    , m_bIsViewing(false)
    , m_bIsLeft(false)
    , m_bHaveClaimed(false)
    , m_bIsAvatarUploaed(false)
    , m_llLastChipDelta(0)
    , m_iLastExpDelta(0)
    , m_llGiftId(0)
    , m_dtGiftEffectEndTime(1970, 1, 1)
    , m_tsIdleLeaveTimestamp(kEpoch)
    , m_iLevel(0)
{
    BindPlayerJson();
}

CBJPlayer::CBJPlayer(const CBJPlayer& other)
    : CBJPerson(other)
    , m_llLastChipDelta(0)
    , m_iLastExpDelta(0)
    , m_tsIdleLeaveTimestamp()
{
    CopyPlayerFields(other);
    BindPlayerJson();
}

CBJPlayer& CBJPlayer::operator=(const CBJPlayer& other)
{
    if (this != &other)
    {
        CBJPerson::operator=(other);
        CopyPlayerFields(other);
    }
    return *this;
}

CBJPlayer::~CBJPlayer() = default;

// Leaves out the last chip and experience deltas and the idle-leave timestamp, so assignment and
// Sync keep the target's own. A new member has to be added here, or copies, assignment, Sync and
// Clone all lose it.
void CBJPlayer::CopyPlayerFields(const CBJPlayer& other)
{
    m_bIsInsuranceBought = other.m_bIsInsuranceBought;
    m_bIsVirtual = other.m_bIsVirtual;
    m_llBet = other.m_llBet;
    m_llTotalBetAmount = other.m_llTotalBetAmount;
    m_llWinInsuranceChip = other.m_llWinInsuranceChip;
    m_bIsIdle = other.m_bIsIdle;
    m_iPosition = other.m_iPosition;
    m_bIsViewing = other.m_bIsViewing;
    m_bIsLeft = other.m_bIsLeft;
    m_bHaveClaimed = other.m_bHaveClaimed;
    m_bIsAvatarUploaed = other.m_bIsAvatarUploaed;
    m_llGiftId = other.m_llGiftId;
    m_dtGiftEffectEndTime = other.m_dtGiftEffectEndTime;
    m_iLevel = other.m_iLevel;
}

// Registers setters against this very object, so each constructor has to call it. The keys "hand",
// "action", "fbid", "pic_fbid" and "gift" are not here: CBJPerson or Map deals with them.
void CBJPlayer::BindPlayerJson()
{
    AddAttribute<CBJPlayer, long long>(this, "pid", &CBJPlayer::BindPid);
    AddAttribute<CBJPlayer, std::string>(this, "pname", &CBJPlayer::BindName);
    AddAttribute<CBJPlayer, long long>(this, "chip", &CBJPlayer::SetChipStock);
    AddAttribute<CBJPlayer, bool>(this, "insure", &CBJPlayer::SetIsInsuranceBought);
    AddAttribute<CBJPlayer, int>(this, "seat", &CBJPlayer::SetPosition);
    // Feeds the viewing flag, so a player sent with "wait" true is seated but not counted by
    // IsPlaying.
    AddAttribute<CBJPlayer, bool>(this, "wait", &CBJPlayer::SetIsViewing);
    AddAttribute<CBJPlayer, bool>(this, "claimed", &CBJPlayer::SetHaveClaimed);
    AddAttribute<CBJPlayer, bool>(this, "pic_file", &CBJPlayer::SetIsAvatarUploaed);
}

// BindPid and BindName wrap inherited setters, giving the bindings members of CBJPlayer that take
// the const reference they are registered with.
void CBJPlayer::BindPid(const long long& id) { SetPlayerId(id); }
void CBJPlayer::BindName(const std::string& name) { SetName(name); }

DIDoruduzorOru::common::CResult CBJPlayer::Map(const Json::Value& json)
{
    if (json.isObject())
    {
        // On a const value JsonCpp returns a null value for a missing key, so an absent id fails
        // the isString test and the stored one stays.
        const Json::Value& fbid = json["fbid"];
        if (fbid.isString())
            SetFacebookId(fbid.asString());
        const Json::Value& picFbid = json["pic_fbid"];
        if (picFbid.isString())
            SetPicFacebookId(picFbid.asString());
        const Json::Value& gift = json["gift"];
        if (gift.isObject())
        {
            // Ids as numbers or decimal text, like every 64-bit value; anything else is skipped
            // rather than allowed to throw out of Map.
            long long value = 0;
            if (Read64(gift["iid"], value))
                m_llGiftId = value;
            if (Read64(gift["end_ts"], value))
                SetGiftEffectEndTime(value);
        }
    }
    DIDoruduzorOru::common::CResult result = CBJPerson::Map(json);
    // Has to wait for CBJPerson::Map, which fills the hands; a negative code means failure and
    // leaves the bet alone. Only the first hand counts here, so after a split with 100 on each of
    // two hands this gives 100, while GetCurrentBetSum gives 200. Without a hand the earlier bet
    // stays.
    if (result.GetFinalReturnCode() >= 0)
    {
        Poco::SharedPtr<CBJCards> first = GetCards(0);
        if (first)
            m_llBet = first->GetBet();
    }
    return result;
}

void CBJPlayer::Sync(const CBJPerson& person)
{
    // The virtual entry point knows its source only as a person. If it really is a player, the
    // overload for CBJPlayer copies the player fields too; otherwise only the shared part is taken
    // over.
    const CBJPlayer* player = dynamic_cast<const CBJPlayer*>(&person);
    if (player)
        Sync(*player);
    else
        CBJPerson::Sync(person);
}

void CBJPlayer::Sync(const CBJPlayer& player)
{
    if (this != &player)
        CopyPlayerFields(player);
    // The qualified name matters: a virtual call through CBJPerson would land in the override
    // above, which would come straight back here without end. It also runs when the source is this
    // player, and then just replaces the hands by clones.
    CBJPerson::Sync(player);
}

void CBJPlayer::SetIsInsuranceBought(const bool& value) { m_bIsInsuranceBought = value; }
const bool& CBJPlayer::GetIsInsuranceBought() const { return m_bIsInsuranceBought; }
bool& CBJPlayer::GetIsInsuranceBought() { return m_bIsInsuranceBought; }
void CBJPlayer::SetIsVirtual(const bool& value) { m_bIsVirtual = value; }
const bool& CBJPlayer::GetIsVirtual() const { return m_bIsVirtual; }
bool& CBJPlayer::GetIsVirtual() { return m_bIsVirtual; }
// Separate from the bet stored in each hand: setting this one changes no hand, and DoubleBet does
// not change this one.
void CBJPlayer::SetBet(const long long& value) { m_llBet = value; }
const long long& CBJPlayer::GetBet() const { return m_llBet; }
long long& CBJPlayer::GetBet() { return m_llBet; }
void CBJPlayer::SetIsIdle(const bool& value) { m_bIsIdle = value; }
const bool& CBJPlayer::GetIsIdle() const { return m_bIsIdle; }
bool& CBJPlayer::GetIsIdle() { return m_bIsIdle; }
void CBJPlayer::SetPosition(const int& value) { m_iPosition = value; }
const int& CBJPlayer::GetPosition() const { return m_iPosition; }
int& CBJPlayer::GetPosition() { return m_iPosition; }
void CBJPlayer::SetIsViewing(const bool& value) { m_bIsViewing = value; }
const bool& CBJPlayer::GetIsViewing() const { return m_bIsViewing; }
bool& CBJPlayer::GetIsViewing() { return m_bIsViewing; }
const bool& CBJPlayer::GetIsLeft() const { return m_bIsLeft; }
bool& CBJPlayer::GetIsLeft() { return m_bIsLeft; }
void CBJPlayer::SetTotalBetAmount(const long long& value) { m_llTotalBetAmount = value; }
const long long& CBJPlayer::GetTotalBetAmount() const { return m_llTotalBetAmount; }
long long& CBJPlayer::GetTotalBetAmount() { return m_llTotalBetAmount; }
// There is no stock field of its own: this and GetChipStock use the inherited chip value that
// AddChip changes.
void CBJPlayer::SetChipStock(const long long& value) { SetChip(value); }
void CBJPlayer::SetLevel(const int& value) { m_iLevel = value; }
const int& CBJPlayer::GetLevel() const { return m_iLevel; }
int& CBJPlayer::GetLevel() { return m_iLevel; }
void CBJPlayer::SetWinInsuranceChip(const long long& value) { m_llWinInsuranceChip = value; }
const long long& CBJPlayer::GetWinInsuranceChip() const { return m_llWinInsuranceChip; }
long long& CBJPlayer::GetWinInsuranceChip() { return m_llWinInsuranceChip; }
void CBJPlayer::SetHaveClaimed(const bool& value) { m_bHaveClaimed = value; }
const bool& CBJPlayer::GetHaveClaimed() const { return m_bHaveClaimed; }
bool& CBJPlayer::GetHaveClaimed() { return m_bHaveClaimed; }
void CBJPlayer::SetIsAvatarUploaed(const bool& value) { m_bIsAvatarUploaed = value; }
const bool& CBJPlayer::GetIsAvatarUploaed() const { return m_bIsAvatarUploaed; }
bool& CBJPlayer::GetIsAvatarUploaed() { return m_bIsAvatarUploaed; }
void CBJPlayer::SetGiftId(const long long& value) { m_llGiftId = value; }
const long long& CBJPlayer::GetGiftId() const { return m_llGiftId; }
long long& CBJPlayer::GetGiftId() { return m_llGiftId; }
void CBJPlayer::SetGiftEffectEndTime(const Poco::DateTime& value) { m_dtGiftEffectEndTime = value; }
const Poco::DateTime& CBJPlayer::GetGiftEffectEndTime() const { return m_dtGiftEffectEndTime; }
Poco::DateTime& CBJPlayer::GetGiftEffectEndTime() { return m_dtGiftEffectEndTime; }
void CBJPlayer::SetIdleLeaveTimestamp(const Poco::Timestamp& value) { m_tsIdleLeaveTimestamp = value; }
const Poco::Timestamp& CBJPlayer::GetIdleLeaveTimestamp() const { return m_tsIdleLeaveTimestamp; }
Poco::Timestamp& CBJPlayer::GetIdleLeaveTimestamp() { return m_tsIdleLeaveTimestamp; }
// Set by the caller alone; AddChip and DeductChip do not record their amount here.
void CBJPlayer::SetLastChipDelta(const long long& value) { m_llLastChipDelta = value; }
const long long& CBJPlayer::GetLastChipDelta() const { return m_llLastChipDelta; }
long long& CBJPlayer::GetLastChipDelta() { return m_llLastChipDelta; }
void CBJPlayer::SetLastExpDelta(const int& value) { m_iLastExpDelta = value; }
const int& CBJPlayer::GetLastExpDelta() const { return m_iLastExpDelta; }
int& CBJPlayer::GetLastExpDelta() { return m_iLastExpDelta; }

// Takes whole seconds since the start of 1970 in UTC: 86400 becomes 2 January 1970, 00:00. A long
// long argument selects this overload and not the one taking a DateTime.
void CBJPlayer::SetGiftEffectEndTime(long long seconds)
{
    m_dtGiftEffectEndTime = Poco::DateTime(Poco::Timestamp::fromEpochTime(static_cast<std::time_t>(seconds)));
}

void CBJPlayer::AddChip(long long amount)
{
    const long long before = GetChip();
    const long long after = QVTemplate::utils::ChipsUtil::Plus(before, amount);
    // The std::to_string temporaries live until the end of the full statement, so the c_str()
    // pointers stay valid for the whole call.
    engine::Log("Check Chips: Player %s chips is %s, add amount is  %s, total Amount is %s", GetName().c_str(),
                std::to_string(before).c_str(), std::to_string(amount).c_str(), std::to_string(after).c_str());
    SetChip(after);
}

// Deducting is adding the negative: 200 from 1000 calls AddChip(-200) and leaves 800, and the log
// shows an add amount of -200.
void CBJPlayer::DeductChip(long long amount) { AddChip(-amount); }

// Raises only the running total. The chip balance is read just for the log, so the caller takes
// the stake with DeductChip, and the current bet stays as it was.
void CBJPlayer::AddToTotalBet(long long amount)
{
    const long long after = QVTemplate::utils::ChipsUtil::Plus(m_llTotalBetAmount, amount);
    engine::Log("Check Chips: Player %s chips is %s, current bet is %s, add bet amount is  %s, total bet Amount is %s",
                GetName().c_str(), std::to_string(GetChip()).c_str(), std::to_string(m_llTotalBetAmount).c_str(),
                std::to_string(amount).c_str(), std::to_string(after).c_str());
    m_llTotalBetAmount = after;
}

long long CBJPlayer::GetChipStock() const { return GetChip(); }

// Seat 0 is a real seat, hence the test for zero or more. Being seated is not enough: a viewing or
// departed player in seat 2 still gives false.
bool CBJPlayer::IsPlaying() const { return !m_bIsViewing && !m_bIsLeft && m_iPosition >= 0; }

// Sets only the flag: the seat, hands and bets stay readable, yet IsPlaying turns false at once.
void CBJPlayer::SetAsLeft() { m_bIsLeft = true; }

void CBJPlayer::SplitCard(int index)
{
    Poco::SharedPtr<CBJCards> hand = GetCards(index);
    if (hand.isNull())
        return;
    // The second hand takes the pair's second card: a split 10/K shows the K there, not a copy of the 10.
    Poco::SharedPtr<CBJCard> moved = hand->GetLastCard();
    // Both tests come before any change, so a hand too short to split stays exactly as it was. The
    // moved pointer is already held here, which keeps the card alive once the hand lets go of it.
    if (hand->GetSizeOfDeck() < 2 || moved.isNull())
        return;
    hand->RemoveLastCard();
    hand->SetIsSplited(true);
    // Cloned so that clearing the second hand leaves the first one its card. Bet, card and split
    // flag are set after Clear, so they hold whatever Clear resets.
    Poco::SharedPtr<CBJCards> second = hand->Clone();
    second->Clear();
    second->SetBet(hand->GetBet());
    second->AddCard(moved);
    second->SetIsSplited(true);
    // The new hand goes to the end, not next to its origin: splitting hand 0 of two puts it at
    // index 2. Each hand now carries the full bet, but neither the chips nor the total bet are
    // adjusted here.
    AddOneHandofCards(second);
}

Poco::SharedPtr<CBJPlayer> CBJPlayer::Clone() const
{
    // The copy constructor shares the hands with this player, so CloneHands must run before the
    // copy is handed out. The last chip and experience deltas start at 0 in the copy.
    Poco::SharedPtr<CBJPlayer> copy(new CBJPlayer(*this));
    copy->CloneHands();
    return copy;
}

std::string CBJPlayer::GetAvatarPath() const { return "media/VP profile pic/5.jpg"; }

} // namespace storage
} // namespace blackjack
