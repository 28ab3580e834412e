#pragma once
#include <string>

#include <Poco/Data/Session.h>
#include <Poco/Exception.h>
#include <Poco/Mutex.h>
#include <Poco/SharedPtr.h>

#include "DIDoruduzorOru/DBModules/IDbProcedure.h"

namespace DIDoruduzorOru {
namespace DBModules {

// Codes of the database modules.
enum EDbResult
{
    DB_OK = 0,
    DB_FAILURE = -7,
    DB_NOT_INITIALIZED = -10,
    DB_DATA_ERROR = -19200,
    DB_AUTHORIZATION_DENIED = -19201,
    DB_SESSION_UNAVAILABLE = -19202,
    DB_CANT_OPEN_FILE = -19203,
    DB_CORRUPT_IMAGE = -19204,
    DB_CONSTRAINT_VIOLATION = -19205,
};

// The one connection to one database file; statements run on it one at a time, on the caller's thread.
// Failures inside Init and Invoke come back as codes, never as exceptions of the Poco family.
class CDbWorker
{
public:
    explicit CDbWorker(const std::string& path);
    CDbWorker(const CDbWorker&) = delete;
    CDbWorker& operator=(const CDbWorker&) = delete;
    virtual ~CDbWorker();

    // Registers the SQLite connector for the whole process, once; it is never unregistered, since
    // a destructor that could unregister it may run at exit after Poco's session factory is gone.
    static void RegisterConnector();

    virtual int Init();
    virtual int Invoke(IDbProcedure& procedure);

    // Makes each missing folder of `directory` readable by its owner only (0700); folders that
    // exist are left as they are. Throws Poco::FileException when one cannot be made.
    static void CreatePrivateFolders(const std::string& directory);

    // Held across several calls by a caller that opens a transaction.
    Poco::Mutex& GetLock();
    bool IsTransaction();
    bool BeginTrans();
    bool CommitTrans();
    bool RollbackTrans();
    // Savepoint names are identifiers made by the program; anything else is refused.
    void BeginSavePoint(const std::string& name);
    void CommitSavePoint(const std::string& name);
    void RollbackSavePoint(const std::string& name);
    void LogException(const Poco::Exception& e);

    const std::string& GetPath() const { return m_strPath; }

private:
    void ExecuteSavePointStatement(const std::string& prefix, const std::string& name);

    Poco::SharedPtr<Poco::Data::Session> m_pSession;
    std::string m_strPath;
    bool m_bInitialized;
    Poco::Mutex m_lock;
};

} // namespace DBModules
} // namespace DIDoruduzorOru
