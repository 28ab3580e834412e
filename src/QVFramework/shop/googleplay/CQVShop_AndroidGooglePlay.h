#pragma once
#include "QVFramework/shop/IQVShop.h"

#include <Poco/Condition.h>
#include <Poco/Mutex.h>

#include <jni.h>

#include <condition_variable>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>

namespace QVFramework {

// The shop for Google Play billing, driven through the app's Java bridge object.
class CQVShop_AndroidGooglePlay : public IQVShop
{
public:
    explicit CQVShop_AndroidGooglePlay(const std::string& apiHost);
    ~CQVShop_AndroidGooglePlay() override;

    static CQVShop_AndroidGooglePlay* GetInstance();
    // From the library's load hook, on the Java thread that loads it.
    static void InitJni(JavaVM* vm);

    void RefreshLocalProductListFromServer(IQVShopHandler* handler) override;
    CQVProductListPtr GetLocalProductList() override;
    void PurchaseItem(const std::string& productId, IQVShopPurchaseHandler* handler) override;
    void ResumePurchasedItem(IQVShopPurchaseHandler* handler) override;
    void RestorePurchasedItem(IQVShopPurchaseHandler* handler) override;
    void UnregisterDelegate(IQVShopHandler* handler) override;
    void UnregisterDelegate(IQVShopPurchaseHandler* handler) override;
    void SetToken(const std::string& token) override;
    void SetMode(int mode) override;
    void SetOpenUdid(const std::string& openUdid) override;
    void SetUserId(const std::string& userId) override;
    void SetCurCode(const std::string& curCode) override;
    void SetGetInfo(const std::string& getInfo) override;
    void SetUserAgent(const std::string& userAgent) override;
    int VerifyPurchase(const std::string& purchaseData, const std::string& signature) override;
    int ConsumePurchase(const std::string& purchaseData) override;

    virtual void SetLocalProductList(const CQVProductListPtr& list);
    virtual std::string GetToken();
    virtual int GetMode();
    virtual std::string GetOpenUdid();
    virtual std::string GetUserId();
    virtual std::string GetCurCode();
    virtual std::string GetGetInfo();
    virtual std::string GetUserAgent();
    virtual int VerifyAndConsumePurchase(const std::string& purchaseData, const std::string& signature);

    // The store's consume answer (Java thread).
    void OnConsumeFinished(int resultCode, const std::string& purchaseData);
    // A purchase answer that no waiting purchase took (Java thread): settled when it belongs to a
    // purchase whose wait timed out, dropped otherwise (a second answer of one purchase).
    void OnUnclaimedPurchase(int resultCode, const std::string& purchaseData, const std::string& signature);
    void NoteTimedOutPurchase();

    static const char* const TESTING_PRODUCT_ID;

private:
    int VerifyAndConsumeOnce(const std::string& purchaseData, const std::string& signature);

    static CQVShop_AndroidGooglePlay* s_pInstance;

    CQVProductListPtr m_pProductList;
    std::string m_strUserId;
    Poco::Mutex m_operationMutex;
    Poco::Mutex m_consumeMutex;
    Poco::Condition m_consumeCondition;
    std::string m_strConsumedPurchaseData;
    int m_iConsumeResult = 0;

    std::mutex m_stateMutex;                      // list pointer, user id, late purchases
    std::multimap<std::string, int> m_consumeAnswers; // answers not yet taken by their waiter
    int m_iTimedOutPurchases = 0;

    // One settlement per purchase at a time; a purchase consumed here is not settled again.
    struct Settlement
    {
        bool done = false;
        int result = 0;
    };
    std::mutex m_settleMutex;
    std::condition_variable m_settleCv;
    std::map<std::string, std::shared_ptr<Settlement>> m_inSettlement;
    std::set<std::string> m_settled;
};

} // namespace QVFramework
