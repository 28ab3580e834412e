#pragma once
#include "testserver/Module.h"
#include "testserver/TestServer.h"

#include <mutex>
#include <string>

namespace testserver {

// A Graph picture lookup and an image host. addUser(id, bytes) answers "/<id>/picture" with
// {"data":{"url":"<listener>/img/<id>.jpg","is_silhouette":false}} and serves the bytes at that
// address; any other Facebook id (digits) is a user without a picture of his own and gets the
// silhouette, {"data":{"url":"<listener>/img/silhouette.png","is_silhouette":true,...}}, a 50 by
// 50 PNG; addImage(path, bytes) serves any other path. Paths that are no lookup stay not found.
class PictureHost : public Module
{
public:
    const char* name() const override { return "pictures"; }
    void install(TestServer& server) override;

    void addUser(const std::string& facebookId, const std::string& bytes);
    void addImage(const std::string& path, const std::string& bytes);
    static std::string imagePath(const std::string& facebookId) { return "/img/" + facebookId + ".jpg"; }
    static const char* const kSilhouettePath;
    // The silhouette's bytes as served.
    static std::string silhouette();

private:
    TestServer* m_server = nullptr;
};

} // namespace testserver
