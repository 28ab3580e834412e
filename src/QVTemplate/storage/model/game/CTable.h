/*
 * Carries a table's id and mode together with the host and port to connect to. A new table has
 * zero numbers and an empty host until the setters fill it in, and CTablePtr lets several holders
 * share the result.
 */
#pragma once
#include <Poco/SharedPtr.h>

#include <string>

namespace QVTemplate {
namespace storage {

// A table as the get-table reply names it, with the address of its web socket.
class CTable
{
public:
    CTable() : m_llTableId(0), m_iTableMode(0), m_iWsPort(0) {}
    virtual ~CTable() {}

    virtual void SetTableId(const long long& v) { m_llTableId = v; }
    virtual const long long& GetTableId() const { return m_llTableId; }
    // The non-const getters return references into the record, so a caller can change a field
    // without the setter; such a reference must not outlive the table.
    virtual long long& GetTableId() { return m_llTableId; }
    virtual void SetTableMode(const int& v) { m_iTableMode = v; }
    virtual const int& GetTableMode() const { return m_iTableMode; }
    virtual int& GetTableMode() { return m_iTableMode; }
    virtual void SetWsHost(const std::string& v) { m_strWsHost = v; }
    virtual const std::string& GetWsHost() const { return m_strWsHost; }
    virtual std::string& GetWsHost() { return m_strWsHost; }
    virtual void SetWsPort(const int& v) { m_iWsPort = v; }
    virtual const int& GetWsPort() const { return m_iWsPort; }
    virtual int& GetWsPort() { return m_iWsPort; }

private:
    long long m_llTableId;
    int m_iTableMode;
    std::string m_strWsHost;
    int m_iWsPort;
};

typedef Poco::SharedPtr<CTable> CTablePtr;

} // namespace storage
} // namespace QVTemplate
