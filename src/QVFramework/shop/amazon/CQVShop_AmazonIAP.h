#pragma once
#include "QVFramework/shop/IQVShop.h"
#include "QVFramework/shop/amazon/QVShopDB_AmazonIAP.h"

#include <Poco/Condition.h>
#include <Poco/Mutex.h>

#include <deque>
#include <mutex>
#include <string>
#include <vector>

namespace QVFramework {

// The shop for Amazon in-app purchasing: a paid purchase becomes a receipt in the local receipt
// table, which is closed once the game server has answered; a resume verifies open receipts again.
class CQVShop_AmazonIAP : public IQVShop
{
public:
    explicit CQVShop_AmazonIAP(const std::string& apiHost);
    ~CQVShop_AmazonIAP() override;

    static CQVShop_AmazonIAP* GetInstance();
    // Registers the bridge class and its bridge object in the class cache. The shop is made on the
    // render thread (a Java thread) before any operation thread needs the bridge.
    static void InitJni();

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

    int VerifyPurchaseIAP(const std::string& requestId, const std::string& productId, const std::string& purchaseToken,
                          const std::string& userId, const std::string& price);
    int ConsumePurchaseIAP(const int& verifyCode, const std::string& requestId);
    int VerifyAndConsumePurchaseIAP(const std::string& requestId, const std::string& productId,
                                    const std::string& purchaseToken, const std::string& userId,
                                    const std::string& price);
    void OnConsumeFinished(int resultCode, const std::string& purchaseData);

    // Used by the operations.
    long long GetPlayerId();
    std::string PriceOf(const std::string& productId);
    // An open receipt in the table or one kept in memory because it could not be written.
    bool HasOpenReceipt(const std::string& productId);
    // Writes the receipt; one that cannot be written is kept in memory and written again later.
    bool SaveReceipt(const ReceiptStruct& receipt);
    // Receipt kept in memory and now settled: no longer kept.
    void ForgetUnsaved(const std::string& requestId);
    // Tries to write the receipts kept in memory; returns the ones that still could not be.
    std::vector<ReceiptStruct> RetryUnsaved();
    bool IsUnsaved(const std::string& requestId);

    // A purchase whose wait timed out; its answer, when it comes, still writes its receipt.
    void NoteTimedOutPurchase(const std::string& productId);
    void OnUnclaimedPurchase(int resultCode, const std::string& requestId, const std::string& purchaseToken,
                             const std::string& userId);

    static const char* const TESTING_PRODUCT_ID;

private:
    static CQVShop_AmazonIAP* s_pInstance;

    CQVProductListPtr m_pProductList;
    long long m_iPlayerId = 0; // the server's ids are 64-bit
    Poco::Mutex m_operationMutex;
    Poco::Mutex m_consumeMutex;
    Poco::Condition m_consumeCondition;
    std::string m_strConsumedPurchaseData;
    int m_iConsumeResult = 0;

    std::mutex m_stateMutex; // list pointer, player id, kept receipts, timed-out purchases
    std::vector<ReceiptStruct> m_unsaved;
    std::deque<std::string> m_timedOutProducts;
};

} // namespace QVFramework
