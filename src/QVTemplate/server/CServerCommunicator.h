/*
 * Holds what one HTTP post sends and what it brings back: form fields, headers, scheme, host and
 * path on the way out, then status code, body, success flag and output parameter on the way in.
 * These fields belong to the instance, while the HTTP client pointer is static and so common to
 * the whole class. Lifetime is counted inside the object, and Poco::AutoPtr drives that count
 * through duplicate() and release(). The protected virtual methods split a post into steps that a
 * derived communicator can replace.
 */
#pragma once
#include "QVFramework/http/IQVHttp.h"
#include "QVTemplate/server/CAbstractServerCommunicatorHandler.h"

#include <Poco/AutoPtr.h>

#include <atomic>
#include <map>
#include <string>

namespace QVFramework {
// A forward declaration is enough here, because the class appears in this header as a pointer
// target and nothing else.
class CQVHttp;
}
namespace QVTemplate {
namespace manager {
class IManagerHandler;
}

namespace server {

// One request of text form fields to scheme://host/path, posted synchronously on the HTTP
// client that all communicators share.
class CServerCommunicator
{
public:
    typedef std::map<std::string, std::string> FieldMap;

    CServerCommunicator();
    CServerCommunicator(int operation, std::string host, std::string path,
                        Poco::AutoPtr<CAbstractServerCommunicatorHandler> handler,
                        QVTemplate::manager::IManagerHandler* managerHandler, bool async);
    virtual ~CServerCommunicator();

    virtual void Post();
    virtual void SetTag(const int& tag);
    virtual const int& GetTag() const;
    virtual int& GetTag();
    virtual void SetHost(const std::string& host);
    virtual const std::string& GetHost() const;
    // The non-const overload returns a writable reference, so a caller can change the host through
    // it without SetHost being called; the other getter pairs are built the same way.
    virtual std::string& GetHost();
    virtual void SetPath(const std::string& path);
    virtual const std::string& GetPath() const;
    virtual std::string& GetPath();
    virtual void SetHttpStatusCode(const int& status);
    virtual const int& GetHttpStatusCode() const;
    virtual int& GetHttpStatusCode();
    virtual void SetResponse(const std::string& response);
    virtual const std::string& GetResponse() const;
    virtual std::string& GetResponse();
    virtual void SetDidHttpRequestSuceed(const bool& ok);
    virtual const bool& GetDidHttpRequestSuceed() const;
    virtual bool& GetDidHttpRequestSuceed();
    virtual void SetServerCommunicatorHandler(const Poco::AutoPtr<CAbstractServerCommunicatorHandler>& handler);
    virtual QVTemplate::manager::IManagerHandler* const& GetManagerHandler() const;
    virtual QVTemplate::manager::IManagerHandler*& GetManagerHandler();
    virtual const QVFramework::IQVHttp::QVHttpOutputParam& GetOutputParam() const;
    virtual QVFramework::IQVHttp::QVHttpOutputParam& GetOutputParam();
    virtual void SetRequestTimeout(const int& seconds);
    virtual const int& GetRequestTimeout() const;
    virtual int& GetRequestTimeout();
    virtual void SetRetryCount(const int& retries);
    virtual const int& GetRetryCount() const;
    virtual int& GetRetryCount();
    // Poco::AutoPtr requires these two names: it calls duplicate() when it is copied and release()
    // when it lets go.
    virtual int duplicate();
    virtual int release();

    // "http" or "https"; https turns on TLS with peer verification in the HTTP client.
    void SetScheme(const std::string& scheme);
    const std::string& GetScheme() const;
    bool GetAsync() const { return m_bAsync; }

    // A name already present keeps its first value.
    void AddHeader(const std::string& name, const std::string& value);
    // Returns a copy, so changing the result leaves the fields of this request untouched.
    FieldMap GetDataSet() const;
    void OnReceiveResponse(const void* sender, const QVFramework::IQVHttp::QVHttpOutputParam& output);

    // Copying would also duplicate the reference count, which belongs to a single object.
    CServerCommunicator(const CServerCommunicator&) = delete;
    CServerCommunicator& operator=(const CServerCommunicator&) = delete;

protected:
    virtual void PrePost();
    virtual bool ProcessResponse();
    virtual void PostHelper();
    virtual void DoSuccessNotify();
    virtual void DoFailNotify();

    // The one client every communicator posts on; created and started at the first post.
    static QVFramework::CQVHttp* SharedHttp();

    FieldMap m_mapDataSet;
    std::map<std::string, std::string> m_mapHeaders;

private:
    int m_iTag;
    std::string m_strScheme;
    std::string m_strHost;
    std::string m_strPath;
    Poco::AutoPtr<CAbstractServerCommunicatorHandler> m_spServerCommunicatorHandler;
    int m_iHttpStatusCode;
    std::string m_strResponse;
    bool m_bRequestSucceeded;
    bool m_bAsync;
    QVTemplate::manager::IManagerHandler* m_pManagerHandler;
    int m_iRequestTimeout;
    int m_iRetryCount;
    QVFramework::IQVHttp::QVHttpOutputParam m_outputParam;
    // Atomic, so that pointers held on different threads can change the count at the same time.
    std::atomic<int> m_iRefCount;

    static QVFramework::CQVHttp* m_pQVHttp;
};

// Building an AutoPtr from a raw pointer takes over the existing reference without calling
// duplicate(). To make a second owner from a raw pointer, pass true as the second constructor
// argument, or the object is released once too often.
typedef Poco::AutoPtr<CServerCommunicator> CServerCommunicatorPtr;

} // namespace server
} // namespace QVTemplate
