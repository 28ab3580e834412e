/*
 * Sends the running client's version and keeps the server's answer: an update flag and the store's
 * link, size and version. The flag is stored as it came and is not interpreted here.
 */
#pragma once
#include "QVTemplate/storage/getinfo/TGetInfo.h"

namespace QVTemplate { namespace storage {

// Whether this client version must or may be updated, and where from.
class CGetInfoClientInfo : public TGetInfo<CGetInfoClientInfo>
{
public:
    inline static const std::string NAME{"client_info"};

    // Taken by value and moved, so a temporary string is not copied.
    explicit CGetInfoClientInfo(std::string version) : m_strVersion(std::move(version)) {}

    bool ProcessResponse(Json::Value& member) override;
    QV_RECORD_GETTERS(int, UpdateFlag, m_iUpdateFlag)
    QV_RECORD_GETTERS(std::string, AppStoreLink, m_strAppStoreLink)
    QV_RECORD_GETTERS(std::string, AppStoreSize, m_strAppStoreSize)
    QV_RECORD_GETTERS(std::string, AppStoreVer, m_strAppStoreVer)
    Json::Value RequestParams() const { return OneParam("ver", m_strVersion); }

private:
    // Private, yet usable by TRecordReader, because ProcessResponse forms the member pointers
    // inside the class.
    void SetUpdateFlag(const int& v) { m_iUpdateFlag = v; }
    void SetAppStoreLink(const std::string& v) { m_strAppStoreLink = v; }
    void SetAppStoreSize(const std::string& v) { m_strAppStoreSize = v; }
    void SetAppStoreVer(const std::string& v) { m_strAppStoreVer = v; }

    std::string m_strVersion;
    int m_iUpdateFlag = 0;
    std::string m_strAppStoreLink;
    std::string m_strAppStoreSize;
    std::string m_strAppStoreVer;
};

}} // namespace QVTemplate::storage
