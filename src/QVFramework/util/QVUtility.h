#pragma once
#include "QVFramework/http/IQVHttp.h"
#include "QVFramework/userdefault/IQVUserDefault.h"
#include "QVFramework/util/Singleton.h"

#include <Poco/Mutex.h>

namespace QVFramework {

// Process-wide holder of shared framework objects, reached through
// Singleton<QVUtility>::Instance(). It owns what it holds: replacing a slot deletes the
// object held before, and the holder deletes everything it still holds when it goes.
class QVUtility
{
public:
    QVUtility();
    ~QVUtility();
    QVUtility(const QVUtility&) = delete;
    QVUtility& operator=(const QVUtility&) = delete;

    // The key-value store of the cross-sell engine ("app.db"); null until it starts.
    IQVUserDefault* GetQVUserDefault();
    void SetQVUserDefault(IQVUserDefault* store);

    // The shared HTTP client, installed once at start-up by the core.
    IQVHttp* GetQVHttp();
    void SetQVHttp(IQVHttp* http);

private:
    Poco::FastMutex m_mutex; // guards the slots, which any thread may read
    IQVUserDefault* m_pUserDefault;
    IQVHttp* m_pHttp;
};

} // namespace QVFramework
