#pragma once
#include "QVTemplate/server/CQVServerDataAction.h"
#include "QVTemplate/server/CQVServerDataGetInfo.h"
#include "QVTemplate/server/CQVServerDataWS.h"
#include "QVTemplate/storage/store/CAbstractManagerData.h"

#include <Poco/AutoPtr.h>
#include <Poco/SharedPtr.h>
#include <json/json.h>

#include <atomic>
#include <map>
#include <string>

namespace QVFramework {
class IQVUserDefault;
}

namespace QVTemplate {
namespace server {

// The envelope of one game-server exchange: the stored login token, at most one action, any
// number of getinfo queries keyed by name, the "cs" checksum, and the reply's common members.
class CQVServerData : public QVTemplate::storage::CAbstractManagerData
{
public:
    typedef std::map<std::string, std::string> FieldMap;
    typedef std::map<std::string, Poco::SharedPtr<CQVServerDataGetInfo>> GetInfoMap;

    CQVServerData();
    ~CQVServerData() override;

    // The core's user-default store, installed once at start-up; every request reads the login
    // token (key 2) from it. Without one, building a request fails and nothing is sent.
    static void SetUserDefaultStore(const Poco::SharedPtr<QVFramework::IQVUserDefault>& store);
    static Poco::SharedPtr<QVFramework::IQVUserDefault> GetUserDefaultStore();

    // The envelope keeps a count of its own; the base's is not used.
    int duplicate() override;
    int release() override;

    virtual void SetAction(const Poco::SharedPtr<CQVServerDataAction>& action);
    virtual const Poco::SharedPtr<CQVServerDataAction>& GetAction() const;
    virtual Poco::SharedPtr<CQVServerDataAction>& GetAction();
    virtual void SetWS(const CQVServerDataWSPtr& ws);
    virtual const CQVServerDataWSPtr& GetWS() const;
    virtual CQVServerDataWSPtr& GetWS();

    virtual void SetSuc(const bool& v);
    virtual const bool& GetSuc() const;
    virtual bool& GetSuc();
    virtual void SetSalt(const std::string& v);
    virtual const std::string& GetSalt() const;
    virtual std::string& GetSalt();
    virtual void SetErrMsg(const std::string& v);
    virtual const std::string& GetErrMsg() const;
    virtual std::string& GetErrMsg();
    virtual void SetErrMsid(const int& v);
    virtual const int& GetErrMsid() const;
    virtual int& GetErrMsid();
    virtual void SetRetrySec(const float& v);
    virtual const float& GetRetrySec() const;
    virtual float& GetRetrySec();
    virtual void SetSrvVer(const int& v);
    virtual const int& GetSrvVer() const;
    virtual int& GetSrvVer();
    virtual void SetMedVer(const int& v);
    virtual const int& GetMedVer() const;
    virtual int& GetMedVer();
    virtual void SetDataVer(const int& v);
    virtual const int& GetDataVer() const;
    virtual int& GetDataVer();
    virtual void SetItemVer(const int& v);
    virtual const int& GetItemVer() const;
    virtual int& GetItemVer();
    virtual void SetSrvTs(const int& v);
    virtual const int& GetSrvTs() const;
    virtual int& GetSrvTs();
    virtual void SetResponse(const std::string& v);
    virtual const std::string& GetResponse() const;
    virtual std::string& GetResponse();
    virtual void SetRetryCount(const int& v);
    virtual const int& GetRetryCount() const;
    virtual int& GetRetryCount();
    virtual void SetErrorCode(const int& v);
    virtual const int& GetErrorCode() const;
    virtual int& GetErrorCode();

    // Builds the form fields from the token and the records. Throws when the token cannot be read
    // or a record fails to write its part; the fields are then left empty and nothing may be sent.
    virtual void ProcessRequest();
    // Parses a reply body; false only when it is not JSON.
    virtual bool ProcessResponse(std::string body);
    virtual bool ProcessCommonResponseParameters(Json::Value& root);
    virtual void PreProcessAction(Json::Value& action);
    virtual void PreProcessActionArray(const std::string& name, Json::Value& value);

    void AddGetInfo(Poco::SharedPtr<CQVServerDataGetInfo>& query);
    GetInfoMap& GetGetInfoMap();
    FieldMap GetRequestMap() const;
    // Decimal CRC-32 of "name=value&..." over the fields in key order.
    static std::string GetCheckSum(const FieldMap& fields);
    void DecrementRetryCount();

    const std::map<std::string, int>& GetI18nVer() const { return m_mapI18nVer; }
    const std::map<std::string, std::string>& GetErrMsgVar() const { return m_mapErrMsgVar; }

    CQVServerData(const CQVServerData&) = delete;
    CQVServerData& operator=(const CQVServerData&) = delete;

private:
    void BuildRecordFields();

    Poco::SharedPtr<CQVServerDataAction> m_spAction;
    CQVServerDataWSPtr m_spWS;
    bool m_bSuc;
    std::string m_strSalt;
    std::string m_strErrMsg;
    int m_iErrMsid;
    float m_fRetrySec;
    int m_iSrvVer;
    int m_iMedVer;
    int m_iDataVer;
    int m_iItemVer;
    int m_iSrvTs;
    int m_iRetryCount;
    int m_iErrorCode;
    std::map<std::string, int> m_mapI18nVer;
    std::map<std::string, std::string> m_mapErrMsgVar;
    FieldMap m_mapRequest;
    std::string m_strResponse;
    GetInfoMap m_mapGetInfo;
    mutable std::atomic<int> m_iRefCount;
};

typedef Poco::AutoPtr<CQVServerData> CQVServerDataPtr;

} // namespace server
} // namespace QVTemplate
