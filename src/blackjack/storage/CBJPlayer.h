/*
 * Declares the record of one player at the table: what CBJPerson holds, plus bets, seat, status
 * flags, gift and idle time. Values come in as JSON through Map, from another record through Sync,
 * or singly through the setters. The paired non-const getters hand out mutable references, so a
 * write through one skips the virtual setter and anything an override does there.
 */
#pragma once
#include "blackjack/storage/CBJPerson.h"

#include <Poco/DateTime.h>
#include <Poco/SharedPtr.h>
#include <Poco/Timestamp.h>

namespace blackjack {
namespace storage {

// A seated player: chips, bets, insurance, seat and flags.
class CBJPlayer : public CBJPerson
{
public:
    CBJPlayer();
    // Shares the hands; the screen-only deltas start at 0 and the idle time at now.
    CBJPlayer(const CBJPlayer& other);
    // Shares the hands; keeps this player's deltas and idle time.
    CBJPlayer& operator=(const CBJPlayer& other);
    ~CBJPlayer() override;

    DIDoruduzorOru::common::CResult Map(const Json::Value& json) override;
    void Sync(const CBJPerson& person) override;
    // Overloads are picked by static type: a player passed as a CBJPerson reference reaches the
    // virtual override above, not this one.
    void Sync(const CBJPlayer& player);

    virtual void SetIsInsuranceBought(const bool& value);
    virtual const bool& GetIsInsuranceBought() const;
    virtual bool& GetIsInsuranceBought();
    virtual void SetIsVirtual(const bool& value);
    virtual const bool& GetIsVirtual() const;
    virtual bool& GetIsVirtual();
    virtual void SetBet(const long long& value);
    virtual const long long& GetBet() const;
    virtual long long& GetBet();
    virtual void SetIsIdle(const bool& value);
    virtual const bool& GetIsIdle() const;
    virtual bool& GetIsIdle();
    virtual void SetPosition(const int& value);
    virtual const int& GetPosition() const;
    virtual int& GetPosition();
    virtual void SetIsViewing(const bool& value);
    virtual const bool& GetIsViewing() const;
    virtual bool& GetIsViewing();
    // Unlike the flags around it, this one has no setter taking a value; the non-const getter
    // hands out a writable reference instead.
    virtual const bool& GetIsLeft() const;
    virtual bool& GetIsLeft();
    virtual void SetTotalBetAmount(const long long& value);
    virtual const long long& GetTotalBetAmount() const;
    virtual long long& GetTotalBetAmount();
    // None of the private fields below holds the stock, and GetChipStock returns it by value, so
    // this class offers no reference to change it through.
    virtual void SetChipStock(const long long& value);
    virtual void SetLevel(const int& value);
    virtual const int& GetLevel() const;
    virtual int& GetLevel();
    virtual void SetWinInsuranceChip(const long long& value);
    virtual const long long& GetWinInsuranceChip() const;
    virtual long long& GetWinInsuranceChip();
    virtual void SetHaveClaimed(const bool& value);
    virtual const bool& GetHaveClaimed() const;
    virtual bool& GetHaveClaimed();
    virtual void SetIsAvatarUploaed(const bool& value);
    virtual const bool& GetIsAvatarUploaed() const;
    virtual bool& GetIsAvatarUploaed();
    virtual void SetGiftId(const long long& value);
    virtual const long long& GetGiftId() const;
    virtual long long& GetGiftId();
    // An integer argument selects the other overload, which counts seconds; the microsecond count
    // of a Poco::Timestamp passed there would be a million times too large.
    virtual void SetGiftEffectEndTime(const Poco::DateTime& value);
    virtual const Poco::DateTime& GetGiftEffectEndTime() const;
    virtual Poco::DateTime& GetGiftEffectEndTime();
    virtual void SetIdleLeaveTimestamp(const Poco::Timestamp& value);
    virtual const Poco::Timestamp& GetIdleLeaveTimestamp() const;
    virtual Poco::Timestamp& GetIdleLeaveTimestamp();
    virtual void SetLastChipDelta(const long long& value);
    virtual const long long& GetLastChipDelta() const;
    virtual long long& GetLastChipDelta();
    virtual void SetLastExpDelta(const int& value);
    virtual const int& GetLastExpDelta() const;
    virtual int& GetLastExpDelta();

    void AddChip(long long amount);
    void DeductChip(long long amount);
    void AddToTotalBet(long long amount);
    long long GetChipStock() const;
    // CBJAutoStandTask asks this of the virtual player to decide whether it must be sent a leave
    // action too.
    bool IsPlaying() const;
    void SetAsLeft();
    // Seconds since 1970-01-01 UTC.
    void SetGiftEffectEndTime(long long seconds);
    void SplitCard(int index);
    Poco::SharedPtr<CBJPlayer> Clone() const;

    void AddGift() {}
    void AddTrophy() {}
    void AddExp(long long /*amount*/ = 0) {}
    long long GetGoldStock() const { return 0; }
    long long GetTicketStock() const { return 0; }
    std::string GetAvatarPath() const;

private:
    void BindPlayerJson();
    void CopyPlayerFields(const CBJPlayer& other);
    void BindPid(const long long& id);
    void BindName(const std::string& name);

    // The plain fields have no default initialisers, so a constructor has to set each one or it
    // holds an indeterminate value; the two Poco time fields default to the current time.
    bool m_bIsInsuranceBought;
    bool m_bIsVirtual;
    long long m_llBet;
    long long m_llTotalBetAmount;
    long long m_llWinInsuranceChip;
    bool m_bIsIdle;
    int m_iPosition;
    bool m_bIsViewing;
    bool m_bIsLeft;
    bool m_bHaveClaimed;
    bool m_bIsAvatarUploaed;
    long long m_llLastChipDelta;
    int m_iLastExpDelta;
    long long m_llGiftId;
    Poco::DateTime m_dtGiftEffectEndTime;
    Poco::Timestamp m_tsIdleLeaveTimestamp;
    int m_iLevel;
};

// The reference count lives outside the player, so share one by copying this pointer; a second one
// built from the raw pointer would delete the player twice.
typedef Poco::SharedPtr<CBJPlayer> CBJPlayerPtr;

} // namespace storage
} // namespace blackjack
