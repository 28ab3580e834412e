#pragma once
#include "QVTemplate/server/CQVServerData.h"
#include "QVTemplate/server/CServerCommunicator.h"

#include <string>

namespace QVTemplate {
namespace server {

// One request to the game API: posts the fields of its envelope and hands it the reply.
class CQVServerCommunicator : public CServerCommunicator
{
public:
    CQVServerCommunicator();
    CQVServerCommunicator(int operation, Poco::AutoPtr<CAbstractServerCommunicatorHandler>& handler,
                          QVTemplate::manager::IManagerHandler* managerHandler, bool async);
    ~CQVServerCommunicator() override;

    virtual void SetServerData(const Poco::AutoPtr<CQVServerData>& data);
    virtual const Poco::AutoPtr<CQVServerData>& GetServerData() const;
    virtual Poco::AutoPtr<CQVServerData>& GetServerData();
    virtual void SetId(const long long& id);
    virtual const long long& GetId() const;
    virtual long long& GetId();
    virtual void SetOperation(const int& operation);
    virtual const int& GetOperation() const;
    virtual int& GetOperation();
    // Taken once from the platform utilities and cached for the process.
    virtual std::string GetUserAgent();

protected:
    void PrePost() override;
    bool ProcessResponse() override;

private:
    Poco::AutoPtr<CQVServerData> m_spServerData;
    long long m_llId;

    static std::string s_strUserAgent;
};

typedef Poco::AutoPtr<CQVServerCommunicator> CQVServerCommunicatorPtr;

} // namespace server
} // namespace QVTemplate
