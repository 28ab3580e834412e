/*
 * Holds the values of one store product and defines the shared pointers through which products and
 * lists of them are passed around. The class does no checking or locking of its own: setters
 * overwrite, and getters return copies that stay valid after later changes.
 */
#pragma once
#include <Poco/SharedPtr.h>

#include <string>
#include <vector>

namespace QVFramework {

// One store product: the game server's record with the store's localised price.
class CQVProduct
{
public:
    int GetItemId() const { return m_iItemId; }
    void SetItemId(int v) { m_iItemId = v; }
    std::string GetProductId() const { return m_strProductId; }
    void SetProductId(const std::string& v) { m_strProductId = v; }
    std::string GetDisplayName() const { return m_strDisplayName; }
    void SetDisplayName(const std::string& v) { m_strDisplayName = v; }
    std::string GetDisplayPrice() const { return m_strDisplayPrice; }
    void SetDisplayPrice(const std::string& v) { m_strDisplayPrice = v; }
    std::string GetDisplayUnit() const { return m_strDisplayUnit; }
    void SetDisplayUnit(const std::string& v) { m_strDisplayUnit = v; }
    std::string GetCurrency() const { return m_strCurrency; }
    void SetCurrency(const std::string& v) { m_strCurrency = v; }
    std::string GetDisplayDescription() const { return m_strDisplayDescription; }
    void SetDisplayDescription(const std::string& v) { m_strDisplayDescription = v; }
    // The whole server record as formatted JSON text, written by CQVProductHelper::NewQVProduct.
    std::string GetJSONResponseFromGameSvr() const { return m_strJSONResponseFromGameSvr; }
    void SetJSONResponseFromGameSvr(const std::string& v) { m_strJSONResponseFromGameSvr = v; }
    std::string GetJSONResponseFrom3rdPartyStore() const { return m_strJSONResponseFrom3rdPartyStore; }
    void SetJSONResponseFrom3rdPartyStore(const std::string& v) { m_strJSONResponseFrom3rdPartyStore = v; }

private:
    // 0 also results when the server record has no readable ref_id, so it does not prove that a
    // real id was read.
    int m_iItemId = 0;
    std::string m_strProductId;
    std::string m_strDisplayName;
    std::string m_strDisplayPrice;
    std::string m_strDisplayUnit;
    std::string m_strCurrency;
    std::string m_strDisplayDescription;
    std::string m_strJSONResponseFromGameSvr;
    std::string m_strJSONResponseFrom3rdPartyStore;
};

// Copying the pointer shares the product, so a setter called through one copy is seen by every
// holder. To change a product others may be reading, work on a list from
// CQVProductHelper::CopyList.
typedef Poco::SharedPtr<CQVProduct> CQVProductPtr;
// Readers share one list; a refresh never changes a list it has installed, it installs another.
typedef Poco::SharedPtr<std::vector<CQVProductPtr>> CQVProductListPtr;

} // namespace QVFramework
