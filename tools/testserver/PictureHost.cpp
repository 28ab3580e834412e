#include "testserver/PictureHost.h"

#include <json/json.h>

namespace testserver {

void PictureHost::addImage(const std::string& path, const std::string& bytes)
{
    Reply r = Reply::bytes(bytes, true);
    r.contentType = "image/jpeg";
    m_server->route(path, [r](Exchange& ex) { ex.send(r); });
}

void PictureHost::addUser(const std::string& facebookId, const std::string& bytes)
{
    const std::string image = imagePath(facebookId);
    addImage(image, bytes);
    m_server->route("/" + facebookId + "/picture", [image](Exchange& ex) {
        const RecordedRequest& req = ex.request();
        // The client asks for the address, not for a redirect to the picture.
        if (req.method != "GET" || req.query.find("redirect=false") == std::string::npos)
        {
            ex.send(Reply::text("expected GET ?redirect=false", 400));
            return;
        }
        Json::Value reply(Json::objectValue);
        reply["data"]["url"] = ex.baseUrl() + image;
        reply["data"]["is_silhouette"] = false;
        Json::StreamWriterBuilder w;
        w["indentation"] = "";
        ex.send(Reply::json(Json::writeString(w, reply)));
    });
}

TESTSERVER_REGISTER_MODULE(PictureHost, "pictures");

} // namespace testserver
