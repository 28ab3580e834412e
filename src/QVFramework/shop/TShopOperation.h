#pragma once
#include "QVFramework/logging/QVLoggerUtil.h"
#include "QVFramework/shop/CQVShopRunnableSlot.h"
#include "QVFramework/shop/IQVShopPurchaseHandler.h"
#include "QVFramework/shop/QVShopRetCode.h"

#include <Poco/SharedPtr.h>

#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace QVFramework
{

// The life every shop operation of both stores shares: at most one of a kind at a time, held by a
// process-wide slot that is its only lasting owner, run on a thread of its own, and released by
// that thread as its last act.
template <class Derived, class Base, class Handler> class TShopOperation : public Base
{
public:
    typedef Poco::SharedPtr<Derived> Ptr;

    static Ptr GetInstance() { return Slot().Get().template cast<Derived>(); }
    static bool IsRunning() { return Slot().IsSet(); }
    // The operation keeps its handler to the end; a screen that goes stops listening by itself.
    static void UnregisterDelegate(Handler* /*handler*/) {}
    static bool WaitUntilIdle(long milliseconds) { return Slot().WaitUntilEmpty(milliseconds); }

    virtual void SelfStart() { this->StartThread(*this); }

    void run() override
    {
        // Held for the whole run: the slot may be freed for the next operation before it ends.
        CQVShopRunnableSlot::Ptr self = Slot().Hold(this);
        RunOnce();
        Slot().Finish(this);
    }

protected:
    template <class... Args>
    explicit TShopOperation(Handler* handler, Args&&... baseArgs) : Base(std::forward<Args>(baseArgs)...)
    {
        s_pHandler = handler;
    }

    // Puts a new operation in the slot unless one of its kind runs (then the new one is dropped).
    static Ptr TakeSlot(Derived* created)
    {
        Ptr p(created);
        if (!Slot().SetIfEmpty(p))
            return Ptr();
        return p;
    }

    // The whole operation; reports its own failures.
    virtual void RunOnce() = 0;

    // Lets the next operation of this kind start while this one finishes.
    void LeaveSlot() { Slot().Release(this); }

    // The handler of the latest operation of this kind.
    inline static Handler* s_pHandler = nullptr;

private:
    // Never destroyed: the operation's thread and the store's Java threads are not joined and may
    // still reach it while the process exits. A static slot would delete a running operation under
    // its own thread there (its thread then calls into a half-destroyed object).
    static CQVShopRunnableSlot& Slot()
    {
        static CQVShopRunnableSlot* const s_pSlot = new CQVShopRunnableSlot();
        return *s_pSlot;
    }
};

// A purchase or a resume of unsettled purchases: a throw ends it as a failure the player can retry.
template <class Derived, class Base>
class TShopPurchaseOperation : public TShopOperation<Derived, Base, IQVShopPurchaseHandler>
{
protected:
    explicit TShopPurchaseOperation(IQVShopPurchaseHandler* handler)
        : TShopOperation<Derived, Base, IQVShopPurchaseHandler>(handler), m_outcome(*this, handler),
          m_pHandler(handler ? &m_outcome : nullptr)
    {
    }

    // A purchase's outcome is its last word: the slot is freed before the handler hears it, so a
    // purchase the player starts once told is never refused as one still running. A resume
    // reports every purchase it settles and keeps its slot to the end.
    void SetLeavesSlotOnOutcome(bool on) { m_outcome.m_bLeave = on; }

    virtual void Work() = 0;

    void RunOnce() override
    {
        try
        {
            Work();
        }
        catch (const std::exception& e)
        {
            QV_LOG_ERROR("run; threw %s", e.what());
            if (m_pHandler)
                m_pHandler->OnTransactionFail("Paid, connection error, retry later",
                                              QVShop::QVSHOP_RET_SERVER_REQUEST_FAILED);
        }
    }

    // Tells the handler how the game server settled one paid purchase.
    void ReportSettled(int result)
    {
        if (!m_pHandler)
            return;
        if (result == QVShop::QVSHOP_RET_OK)
            m_pHandler->OnTransactionSuccess();
        else if (QVShop::IsRetryLater(result))
            m_pHandler->OnTransactionFail("Paid, connection error, retry later",
                                          static_cast<QVShop::EQVShopRetCode>(result));
        else
            m_pHandler->OnTransactionFail("verify error", static_cast<QVShop::EQVShopRetCode>(result));
    }

private:
    class COutcome : public IQVShopPurchaseHandler
    {
    public:
        COutcome(TShopPurchaseOperation& owner, IQVShopPurchaseHandler* target) : m_owner(owner), m_pTarget(target) {}
        void OnTransactionBuying() override { m_pTarget->OnTransactionBuying(); }
        void OnTransactionSuccess() override
        {
            Leave();
            m_pTarget->OnTransactionSuccess();
        }
        void OnTransactionFail(const char* reason, QVShop::EQVShopRetCode code) override
        {
            Leave();
            m_pTarget->OnTransactionFail(reason, code);
        }
        bool m_bLeave = true;

    private:
        void Leave()
        {
            if (m_bLeave)
                m_owner.LeaveSlot();
        }
        TShopPurchaseOperation& m_owner;
        IQVShopPurchaseHandler* m_pTarget;
    };
    COutcome m_outcome;

protected:
    IQVShopPurchaseHandler* m_pHandler;
};

// A resume of purchases paid but not settled; the store's list of them, as Java hands it over.
template <class Derived, class Base> class TShopResumeOperation : public TShopPurchaseOperation<Derived, Base>
{
public:
    // From Java: false when no waiting resume took the answer.
    bool OnListPurchasedFinished(int resultCode, const std::vector<std::string>& purchaseData,
                                 const std::vector<std::string>& signatures)
    {
        Poco::Mutex::ScopedLock lock(this->m_mutex);
        if (!this->TakeAnswer())
            return false;
        m_iResultCode = resultCode;
        m_vecPurchaseData = purchaseData;
        m_vecSignature = signatures;
        return true;
    }

protected:
    explicit TShopResumeOperation(IQVShopPurchaseHandler* handler)
        : TShopPurchaseOperation<Derived, Base>(handler)
    {
        this->SetLeavesSlotOnOutcome(false);
    }

    int m_iResultCode = 0;
    std::vector<std::string> m_vecPurchaseData;
    std::vector<std::string> m_vecSignature;
};

// The two failure switches tests flip on a store's purchases.
template <class Derived> class TShopTestingCases
{
public:
    static void SetTestingErrorCase(bool on) { s_bIsTestingErrorCase = on; }
    static void SetTestingPostErrorCase(bool on) { s_bIsTestingPostErrorCase = on; }

protected:
    inline static bool s_bIsTestingErrorCase = false;
    inline static bool s_bIsTestingPostErrorCase = false;
};

} // namespace QVFramework
