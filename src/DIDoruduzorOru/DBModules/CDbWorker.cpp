#include "DIDoruduzorOru/DBModules/CDbWorker.h"

#include "DIDoruduzorOru/DBModules/CDbPreparedStatement.h"

#include <Poco/Data/DataException.h>
#include <Poco/Data/SQLite/Connector.h>
#include <Poco/Data/SQLite/SQLiteException.h>
#include <Poco/Data/SQLite/Utility.h>
#include <Poco/Data/Statement.h>
#include <Poco/Exception.h>
#include <Poco/File.h>
#include <Poco/Path.h>
#include <sqlite3.h>

#include <cerrno>
#include <fcntl.h>
#include <mutex>
#include <sys/stat.h>
#include <unistd.h>

namespace DIDoruduzorOru {
namespace DBModules {

namespace {

using namespace Poco::Data;

// The SQLite connector retries a failing open until its log-in time-out (60 s by default); a local
// file opens at once or not at all, so a short bound keeps an unopenable file from stalling the caller.
const std::size_t kOpenTimeoutSeconds = 1;

// The code of a caught exception; the constraint row only applies to statements, not to opening.
int CodeOf(const Poco::Exception& e, bool statement)
{
    if (dynamic_cast<const SQLite::AuthorizationDeniedException*>(&e))
        return DB_AUTHORIZATION_DENIED;
    if (dynamic_cast<const SQLite::CantOpenDBFileException*>(&e))
        return DB_CANT_OPEN_FILE;
    if (dynamic_cast<const SQLite::CorruptImageException*>(&e))
        return DB_CORRUPT_IMAGE;
    if (statement && dynamic_cast<const SQLite::ConstraintViolationException*>(&e))
        return DB_CONSTRAINT_VIOLATION;
    if (dynamic_cast<const SessionUnavailableException*>(&e))
        return DB_SESSION_UNAVAILABLE;
    // The SQLite connector wraps every failure to open the file in ConnectionFailedException.
    if (!statement && dynamic_cast<const ConnectionFailedException*>(&e))
        return DB_CANT_OPEN_FILE;
    if (dynamic_cast<const DataException*>(&e))
        return DB_DATA_ERROR;
    return DB_FAILURE;
}

std::string QuoteLiteral(const std::string& text)
{
    std::string quoted = "'";
    for (char c : text)
    {
        quoted += c;
        if (c == '\'')
            quoted += '\'';
    }
    return quoted + "'";
}

bool IsIdentifier(const std::string& name)
{
    if (name.empty())
        return false;
    for (char c : name)
    {
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '_'))
            return false;
    }
    return true;
}

} // namespace

void CDbWorker::RegisterConnector()
{
    static std::once_flag once;
    std::call_once(once, [] { Poco::Data::SQLite::Connector::registerConnector(); });
}

CDbWorker::CDbWorker(const std::string& path) : m_strPath(path), m_bInitialized(false) {}

CDbWorker::~CDbWorker()
{
    if (!m_pSession.isNull())
    {
        try
        {
            m_pSession->close();
        }
        catch (const Poco::Exception& e)
        {
            LogException(e);
        }
    }
}

void CDbWorker::CreatePrivateFolders(const std::string& directory)
{
    Poco::Path path(directory);
    path.makeDirectory();
    Poco::Path partial(path.isAbsolute() ? "/" : "");
    for (int i = 0; i < path.depth(); ++i)
    {
        partial.pushDirectory(path.directory(i));
        const std::string name = partial.toString(Poco::Path::PATH_UNIX);
        if (::mkdir(name.c_str(), S_IRWXU) != 0 && errno != EEXIST)
            throw Poco::FileException("cannot make folder", name, errno);
    }
}

int CDbWorker::Init()
{
    Poco::Mutex::ScopedLock lock(m_lock);
    if (m_bInitialized)
        return DB_OK;
    std::string directory;
    try
    {
        directory = Poco::Path(m_strPath).parent().toString(Poco::Path::PATH_UNIX);
        if (!directory.empty())
        {
            CreatePrivateFolders(directory);
            Poco::File folder(directory);
            // A file in the folder's place: fail now rather than after the connector's open retries.
            if (!folder.isDirectory())
                return DB_CANT_OPEN_FILE;
        }
    }
    catch (const Poco::Exception& e)
    {
        // A folder that cannot be made is a file that cannot be opened.
        LogException(e);
        return DB_CANT_OPEN_FILE;
    }
    try
    {
        RegisterConnector();
    }
    catch (const Poco::Exception& e)
    {
        LogException(e);
        return DB_FAILURE;
    }
    // A new database file is readable by its owner only; SQLite gives its journals the same mode.
    const int fd = ::open(m_strPath.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, S_IRUSR | S_IWUSR);
    if (fd >= 0)
        ::close(fd);
    try
    {
        Poco::SharedPtr<Poco::Data::Session> session(new Poco::Data::Session("SQLite", m_strPath, kOpenTimeoutSeconds));
        m_pSession = session;
        // Straight to SQLite: the general statement machinery costs more than these pragmas, and a
        // store is opened on every start. Failures raise the connector's own exceptions.
        auto pragma = [this](const std::string& sql)
        {
            CDbPreparedStatement statement(sql);
            statement.Execute(*m_pSession);
        };
        pragma("pragma foreign_keys = ON");
        // Writes run synchronously on the caller's thread, the render thread included: a write-ahead
        // log commits with one sync instead of a rollback journal's several, and stays as durable.
        pragma("pragma journal_mode = WAL");
        pragma("pragma synchronous = FULL");
        // A pragma takes no bound parameters; the directory is the program's own path, quoted.
        pragma("pragma temp_store_directory = " + QuoteLiteral(directory));
        m_bInitialized = true;
        return DB_OK;
    }
    catch (const Poco::Exception& e)
    {
        LogException(e);
        m_pSession = nullptr;
        return CodeOf(e, false);
    }
    catch (const std::exception&)
    {
        m_pSession = nullptr;
        return DB_FAILURE;
    }
}

int CDbWorker::Invoke(IDbProcedure& procedure)
{
    Poco::Mutex::ScopedLock lock(m_lock);
    if (!m_bInitialized)
        return DB_NOT_INITIALIZED;
    try
    {
        return procedure.Execute(*m_pSession);
    }
    catch (const Poco::Exception& e)
    {
        LogException(e);
        return CodeOf(e, true);
    }
}

Poco::Mutex& CDbWorker::GetLock() { return m_lock; }

bool CDbWorker::IsTransaction()
{
    if (m_pSession.isNull())
        return false;
    try
    {
        // Ask SQLite itself: a failed statement can end a transaction behind the session's back.
        return sqlite3_get_autocommit(Poco::Data::SQLite::Utility::dbHandle(*m_pSession)) == 0;
    }
    catch (const Poco::Exception& e)
    {
        LogException(e);
        return false;
    }
}

bool CDbWorker::BeginTrans()
{
    if (m_pSession.isNull() || IsTransaction())
        return false;
    try
    {
        m_pSession->begin();
        return true;
    }
    catch (const Poco::Exception& e)
    {
        LogException(e);
        return false;
    }
}

bool CDbWorker::CommitTrans()
{
    if (m_pSession.isNull() || !IsTransaction())
        return false;
    try
    {
        m_pSession->commit();
        return true;
    }
    catch (const Poco::Exception& e)
    {
        LogException(e);
        return false;
    }
}

bool CDbWorker::RollbackTrans()
{
    if (m_pSession.isNull() || !IsTransaction())
        return false;
    try
    {
        m_pSession->rollback();
        return true;
    }
    catch (const Poco::Exception& e)
    {
        LogException(e);
        return false;
    }
}

void CDbWorker::ExecuteSavePointStatement(const std::string& prefix, const std::string& name)
{
    if (m_pSession.isNull())
        return;
    if (!IsIdentifier(name))
        throw Poco::InvalidArgumentException("savepoint name is not an identifier");
    *m_pSession << prefix + name, Poco::Data::Keywords::now;
}

void CDbWorker::BeginSavePoint(const std::string& name) { ExecuteSavePointStatement("SavePoint ", name); }

void CDbWorker::CommitSavePoint(const std::string& name) { ExecuteSavePointStatement("release SavePoint ", name); }

void CDbWorker::RollbackSavePoint(const std::string& name)
{
    ExecuteSavePointStatement("rollback transaction to SavePoint ", name);
}

void CDbWorker::LogException(const Poco::Exception&)
{
    // Deliberately silent: callers see only the code.
}

} // namespace DBModules
} // namespace DIDoruduzorOru
