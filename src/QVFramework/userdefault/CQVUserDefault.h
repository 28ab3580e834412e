#pragma once
#include <map>
#include <set>
#include <string>
#include <vector>

#include <Poco/Mutex.h>
#include <Poco/SharedPtr.h>

#include "DIDoruduzorOru/DBModules/CDbPreparedStatement.h"
#include "DIDoruduzorOru/DBModules/CDbProcedureAdaptor.h"
#include "DIDoruduzorOru/DBModules/CDbWorker.h"
#include "QVFramework/userdefault/IQVUserDefault.h"

namespace QVFramework {

// The user-default store: one SQLite table of (key, value text), every row cached in memory. Reads come
// from the cache; every write updates the cache and its row at once, on the caller's thread (a set of
// the value the file already holds writes nothing).
// In the core's "UserDefault.db" the login token and the Facebook token are encrypted at rest with the
// install's key from the key store; a value an older build stored in the clear is re-written encrypted
// once, when the store opens. Database failures throw the QVDbFoundationException family.
class CQVUserDefault : public IQVUserDefault
{
public:
    // The name of the store whose secret keys are encrypted, and the key-store alias of its key.
    static const char* const kCoreStoreFileName;
    static const char* const kKeyAlias;

    CQVUserDefault(const std::string& dbPath, const std::string& seedPath);
    ~CQVUserDefault() override;
    CQVUserDefault(const CQVUserDefault&) = delete;
    CQVUserDefault& operator=(const CQVUserDefault&) = delete;

    bool GetInt(const int& key, int& value) override;
    bool SetInt(const int& key, const int& value) override;
    bool GetDouble(const int& key, double& value) override;
    bool SetDouble(const int& key, const double& value) override;
    bool GetString(const int& key, std::string& value) override;
    bool SetString(const int& key, const std::string& value) override;
    bool GetInt64(const int& key, long long& value) override;
    bool SetInt64(const int& key, const long long& value) override;
    bool GetUInt64(const int& key, unsigned long long& value) override;
    bool SetUInt64(const int& key, const unsigned long long& value) override;
    bool GetBool(const int& key, bool& value) override;
    bool SetBool(const int& key, const bool& value) override;

    bool ExecuteQuery(DIDoruduzorOru::DBModules::CDbProcedureAdaptor& adaptor);
    bool WriteDBToDevice();
    bool ReadDBToMemory();

    // Whether this store encrypts the value of key at rest.
    bool IsSealedKey(int key) const { return m_setSealedKeys.count(key) != 0; }

private:
    template <class V>
    bool GetTyped(const int& key, V& value);
    template <class V>
    bool SetTyped(const int& key, const V& value);
    bool WriteRow(int key, const std::string& stored);
    std::string ToStored(int key, const std::string& value) const;
    void MigrateClearValues();

    std::map<int, std::string> m_mapCache;
    Poco::SharedPtr<DIDoruduzorOru::DBModules::CDbWorker> m_pDbWorker;
    Poco::Mutex m_lock;
    std::set<int> m_setSealedKeys;
    std::vector<unsigned char> m_vecKey;
    std::vector<int> m_vecClearSealedKeys; // found in the clear by ReadDBToMemory
    std::set<int> m_setUnwrittenKeys;      // cached values the file does not hold (yet)
    // Every write of a row, compiled at the first; used under m_lock. Declared last so that it is
    // finalized before the worker's connection can close.
    DIDoruduzorOru::DBModules::CDbPreparedStatement m_writeRow{
        "INSERT OR REPLACE INTO UserDefault (key, value) VALUES (:key, :value)"};
};

} // namespace QVFramework
