#pragma once
#include "testserver/Module.h"
#include "testserver/TestServer.h"

#include <condition_variable>
#include <map>
#include <mutex>
#include <string>
#include <vector>

namespace testserver {

// The notification API: "/notification/add_device" and "/notification/reset_badge", each one
// multipart POST answered by {"response":{"status":...}}. Forms are read strictly; a bad form is
// answered 400. A test scripts the answer with setAnswer (status text and error code) or
// overrides a path with TestServer::script.
class NotificationApi : public Module
{
public:
    static const char* const kAddDevicePath;
    static const char* const kResetBadgePath;

    struct Seen
    {
        std::string path;
        std::map<std::string, std::string> fields;
        bool formOk = false;
        std::string formError;
    };

    const char* name() const override { return "notification"; }
    void install(TestServer& server) override;

    // The answer of a path: "SUCCESS" or any other status with an error code.
    void setAnswer(const std::string& path, const std::string& status, const std::string& errorCode = "");
    std::vector<Seen> seen(const std::string& path) const;
    std::size_t count(const std::string& path) const;

private:
    void handle(Exchange& ex);

    mutable std::mutex m_mutex;
    std::map<std::string, std::pair<std::string, std::string>> m_answers;
    std::vector<Seen> m_seen;
};

} // namespace testserver
