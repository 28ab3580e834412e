#pragma once
#include "QVTemplate/server/CQVServerCommunicator.h"
#include "QVTemplate/task/CBaseTask.h"

#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>

#include <string>
#include <vector>

namespace QVTemplate { namespace storage { class CStaticDataProcessor; } }

namespace QVTemplate { namespace task {

// The whole start-up exchange with the game server, one step after another on one worker:
// client version, local databases, static data, log-in (or the stored one), push token and
// the player's account data.
class CStartupTask : public CBaseTask
{
public:
    enum EErrCode
    {
        eERR_NONE = 0,
        eERR_UPDATE_REQUIRED = 1,
        eERR_SERVER = 2,
        eERR_LOCAL_DB = 3,
    };

    CStartupTask(const long long& taskId, const Poco::SharedPtr<storage::CCoreManagerGroup>& group,
                 ITaskHandler* handler);
    ~CStartupTask() override;

    int Run() override;

    virtual int GetUpdateFlag() const { return m_iUpdateFlag; }
    virtual int GetUpdateFlag() { return m_iUpdateFlag; }
    virtual std::string GetAppStoreLink() const { return m_strAppStoreLink; }
    virtual std::string GetAppStoreLink() { return m_strAppStoreLink; }
    virtual long long GetLinkFbIncentive() const { return m_llLinkFbIncentive; }
    virtual long long GetLinkFbIncentive() { return m_llLinkFbIncentive; }
    virtual bool GetIsActNew() const { return m_bIsActNew; }
    virtual bool GetIsActNew() { return m_bIsActNew; }
    virtual int GetErrCode() const { return m_iErrCode; }
    virtual int GetErrCode() { return m_iErrCode; }
    virtual server::CQVServerCommunicatorPtr GetErrSC() const { return m_spErrSC; }
    virtual server::CQVServerCommunicatorPtr GetErrSC() { return m_spErrSC; }

    // Gamble ids whose static data and statistics are asked for.
    static void SetSupportedGambleIds(const std::vector<int>& ids);
    static std::vector<int> GetSupportedGambleIds();

private:
    bool InitGame();
    bool InitDB(bool force);
    bool CreateGameDB();
    bool UpdateStaticData();
    bool Register();
    bool SendAPN();
    bool GetUserInfo();
    // Posts with the given retries; false (and ErrCode 2 with the communicator kept) on failure.
    bool PostOrFail(server::CQVServerCommunicatorPtr communicator, int retries);

    int m_iErrCode;
    int m_iUpdateFlag;
    std::string m_strAppStoreLink;
    long long m_llLinkFbIncentive;
    bool m_bIsActNew;
    int m_iServerDataVer;
    int m_iServerItemVer;
    bool m_bUpdateStaticData;
    bool m_bUpdateItemData;
    int m_iResult;
    server::CQVServerCommunicatorPtr m_spErrSC;
    // The static-data store that InitDB creates the tables with and UpdateStaticData fills them
    // with; held in between only.
    Poco::SharedPtr<storage::CStaticDataProcessor> m_spStaticData;
};

}} // namespace QVTemplate::task
