#pragma once
#include <Poco/Mutex.h>

#include <string>
#include <vector>

namespace DIDoruduzorOru {
namespace DBModules {
class CDbProcedureAdaptor;
}
} // namespace DIDoruduzorOru

namespace QVFramework {

// One open Amazon receipt.
struct ReceiptStruct
{
    std::string purchaseToken;
    std::string requestId;
    std::string userId;
    std::string productId;
    std::string price;
};

// The Amazon receipt table PRODUCT, in the database file the app's Java layer names (and in which
// it creates the table). Every statement is serialised by one lock.
class QVShopDB_AmazonIAP
{
public:
    static QVShopDB_AmazonIAP* getInstance();

    bool saveReceipt(const std::string& requestId, const std::string& sku, const std::string& purchaseToken,
                     const std::string& userId, const std::string& price);
    int consumeReceipt(const int& resultCode, const std::string& requestId);
    // True when the product has an open receipt, and when that cannot be told.
    bool isItemNonConsumed(const std::string& sku);
    // Throws the database exceptions of ExecuteQuery.
    std::vector<ReceiptStruct> getUnverifedReceipt();
    bool ExecuteQuery(DIDoruduzorOru::DBModules::CDbProcedureAdaptor& procedure);

    const std::string& GetPath() const { return m_strPath; }

private:
    QVShopDB_AmazonIAP();
    // Runs one statement; the database code, or -10 when there is no database path.
    int Invoke(DIDoruduzorOru::DBModules::CDbProcedureAdaptor& procedure);

    static QVShopDB_AmazonIAP* m_instance;
    std::string m_strPath;
    Poco::Mutex m_mutex;
};

} // namespace QVFramework
