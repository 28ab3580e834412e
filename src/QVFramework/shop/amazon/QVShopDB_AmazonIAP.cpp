/*
 * Keeps Amazon receipts as rows of PRODUCT and closes them by changing their status, not by
 * deleting them. The four table methods hold m_mutex and reach the database through Invoke, which
 * sets up a worker for that one statement. Failure takes a different form in each: false from the
 * insert, -1 from the update, true from the open check and an exception from the list of open
 * receipts.
 */
#include "QVFramework/shop/amazon/QVShopDB_AmazonIAP.h"

#include "DIDoruduzorOru/DBModules/CDbProcedureAdaptor.h"
#include "DIDoruduzorOru/DBModules/CDbWorker.h"
#include "QVFramework/shop/amazon/CQVShopAmazonIAPCpp2Java.h"
#include "QVFramework/logging/QVException.h"
#include "QVFramework/logging/QVLoggerUtil.h"

#include <Poco/Tuple.h>

#include <mutex>

using DIDoruduzorOru::DBModules::CDbProcedureAdaptor;
using DIDoruduzorOru::DBModules::CDbWorker;
using Poco::Data::Keywords::into;
using Poco::Data::Keywords::use;

namespace QVFramework {

QVShopDB_AmazonIAP* QVShopDB_AmazonIAP::m_instance = nullptr;

namespace {
std::once_flag s_once;
}

// The path is read once, here. If it is empty, Invoke keeps answering DB_NOT_INITIALIZED for as
// long as the process lives.
QVShopDB_AmazonIAP::QVShopDB_AmazonIAP() : m_strPath(CQVShopAmazonIAPCpp2Java::GetShopDBPath())
{
}

QVShopDB_AmazonIAP* QVShopDB_AmazonIAP::getInstance()
{
    // Threads that arrive during the first call wait in call_once until the object is built, so
    // the read of m_instance below sees it complete.
    std::call_once(s_once, [] { m_instance = new QVShopDB_AmazonIAP(); }); // kept for the process
    return m_instance;
}

int QVShopDB_AmazonIAP::Invoke(CDbProcedureAdaptor& procedure)
{
    if (m_strPath.empty())
        return DIDoruduzorOru::DBModules::DB_NOT_INITIALIZED;
    CDbWorker worker(m_strPath);
    // A non-zero Init code is handed back as it is, and the procedure is not run.
    int code = worker.Init();
    if (code != 0)
        return code;
    return worker.Invoke(procedure);
}

bool QVShopDB_AmazonIAP::saveReceipt(const std::string& requestId, const std::string& sku,
                                     const std::string& purchaseToken, const std::string& userId,
                                     const std::string& price)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    // use() binds by reference, so these copies must outlive the Invoke call below.
    std::string r = requestId, s = sku, p = price, t = purchaseToken, u = userId;
    CDbProcedureAdaptor a;
    // Values are bound in the order of the column list, where price comes before purchase_token,
    // unlike the parameter list. The status column is not named, so a new row counts as open only
    // if the table's default for it is 0.
    a << "INSERT INTO PRODUCT (request_id, sku, price, purchase_token, user_id, create_ts, modify_ts) VALUES "
         "(:requestId, :sku, :price, :purchaseToken, :userId, datetime('now'), datetime('now'))",
        use(r), use(s), use(p), use(t), use(u);
    const int code = Invoke(a);
    // Only negative codes are failures: with no database path Invoke gives -10 and the result is
    // false.
    if (code < 0)
    {
        QV_LOG_ERROR("Insert failed!! ErrorCode[%i]", code);
        return false;
    }
    QV_LOG_DEBUG("Insert succeeded!!");
    return true;
}

int QVShopDB_AmazonIAP::consumeReceipt(const int& resultCode, const std::string& requestId)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    int rc = resultCode;
    std::string r = requestId;
    CDbProcedureAdaptor a;
    // With status 1 the row no longer matches the status = 0 queries; the result code stays beside
    // it as a record of how the receipt ended.
    a << "UPDATE PRODUCT SET status = 1 , result_code = :iResultCode, modify_ts = datetime('now') WHERE request_id = "
         ":requestId",
        use(rc), use(r);
    const int code = Invoke(a);
    if (code < 0)
    {
        QV_LOG_ERROR("Insert failed!! ErrorCode[%i]", code);
        return -1;
    }
    QV_LOG_DEBUG("Insert succeeded!!");
    return 1;
}

bool QVShopDB_AmazonIAP::isItemNonConsumed(const std::string& sku)
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    std::string s = sku;
    std::vector<std::string> ids;
    CDbProcedureAdaptor a;
    a << "SELECT request_id FROM PRODUCT WHERE sku = :sku and status = 0", use(s), into(ids);
    const int code = Invoke(a);
    if (code < 0)
    {
        QV_LOG_ERROR("Select failed!! ErrorCode[%i]", code);
        return true;
    }
    QV_LOG_DEBUG("Select Success!!");
    return !ids.empty();
}

std::vector<ReceiptStruct> QVShopDB_AmazonIAP::getUnverifedReceipt()
{
    Poco::Mutex::ScopedLock lock(m_mutex);
    // The tuple positions follow the SELECT list: 2 is the price and 3 the purchase token.
    // ReceiptStruct declares its fields in another order, so a change to the query must be carried
    // into the get calls below.
    std::vector<Poco::Tuple<std::string, std::string, std::string, std::string, std::string>> rows;
    CDbProcedureAdaptor a;
    a << "SELECT request_id,  sku, price, purchase_token, user_id FROM PRODUCT WHERE status = 0", into(rows);
    ExecuteQuery(a);
    std::vector<ReceiptStruct> out;
    out.reserve(rows.size());
    for (const auto& row : rows)
    {
        ReceiptStruct r;
        r.requestId = row.get<0>();
        r.productId = row.get<1>();
        r.price = row.get<2>();
        r.purchaseToken = row.get<3>();
        r.userId = row.get<4>();
        out.push_back(r);
    }
    return out;
}

// Turns the listed database codes into typed exceptions; a code outside the list, such as
// DB_NOT_INITIALIZED, gives false without throwing.
bool QVShopDB_AmazonIAP::ExecuteQuery(CDbProcedureAdaptor& procedure)
{
    const int code = Invoke(procedure);
    switch (code)
    {
    case 0:
        return true;
    case DIDoruduzorOru::DBModules::DB_CONSTRAINT_VIOLATION:
        throw QVDbFoundationConstraintViolationException("receipt table");
    case DIDoruduzorOru::DBModules::DB_CORRUPT_IMAGE:
        throw QVDbFoundationCorruptImageException("receipt table");
    case DIDoruduzorOru::DBModules::DB_CANT_OPEN_FILE:
        throw QVDbFoundationCantOpenFileException("receipt table");
    case DIDoruduzorOru::DBModules::DB_SESSION_UNAVAILABLE:
        throw QVDbFoundationSessionUnavailableException("receipt table");
    case DIDoruduzorOru::DBModules::DB_AUTHORIZATION_DENIED:
        throw QVDbFoundationAuthorizationDeniedException("receipt table");
    case DIDoruduzorOru::DBModules::DB_DATA_ERROR:
        throw QVDbFoundationDataException("receipt table");
    case DIDoruduzorOru::DBModules::DB_FAILURE:
        throw QVDbFoundationException("receipt table");
    default:
        return false;
    }
}

} // namespace QVFramework
