#pragma once
#include "testserver/Module.h"
#include "testserver/TestServer.h"

#include <mutex>
#include <string>

namespace testserver {

// A Graph picture lookup and an image host. addUser(id, bytes) answers "/<id>/picture" with
// {"data":{"url":"<listener>/img/<id>.jpg","is_silhouette":false}} and serves the bytes at that
// address; addImage(path, bytes) serves any other path.
class PictureHost : public Module
{
public:
    const char* name() const override { return "pictures"; }
    void install(TestServer& server) override { m_server = &server; }

    void addUser(const std::string& facebookId, const std::string& bytes);
    void addImage(const std::string& path, const std::string& bytes);
    static std::string imagePath(const std::string& facebookId) { return "/img/" + facebookId + ".jpg"; }

private:
    TestServer* m_server = nullptr;
};

} // namespace testserver
