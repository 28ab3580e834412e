#include "testserver/PictureHost.h"

#include <Poco/Checksum.h>
#include <json/json.h>

namespace testserver {

const char* const PictureHost::kSilhouettePath = "/img/silhouette.png";

namespace {

// Graph's answer to a picture lookup that asks for the address (redirect=false).
void AnswerLookup(Exchange& ex, const std::string& image, bool silhouette)
{
    const RecordedRequest& req = ex.request();
    // The client asks for the address, not for a redirect to the picture.
    if (req.method != "GET" || req.query.find("redirect=false") == std::string::npos)
    {
        ex.send(Reply::text("expected GET ?redirect=false", 400));
        return;
    }
    Json::Value reply(Json::objectValue);
    reply["data"]["url"] = ex.baseUrl() + image;
    reply["data"]["is_silhouette"] = silhouette;
    if (silhouette)
    {
        reply["data"]["width"] = 50;
        reply["data"]["height"] = 50;
    }
    Json::StreamWriterBuilder w;
    w["indentation"] = "";
    ex.send(Reply::json(Json::writeString(w, reply)));
}

// "/<digits>/picture": the Facebook id in it.
bool LookupPath(const std::string& path, std::string& id)
{
    const std::string tail = "/picture";
    if (path.size() <= tail.size() + 1 || path[0] != '/' ||
        path.compare(path.size() - tail.size(), tail.size(), tail) != 0)
        return false;
    id = path.substr(1, path.size() - tail.size() - 1);
    return !id.empty() && id.find_first_not_of("0123456789") == std::string::npos;
}

void Chunk(std::string& png, const std::string& type, const std::string& data)
{
    auto word = [&png](Poco::UInt32 v) {
        for (int shift = 24; shift >= 0; shift -= 8)
            png += static_cast<char>((v >> shift) & 0xFF);
    };
    word(static_cast<Poco::UInt32>(data.size()));
    Poco::Checksum crc(Poco::Checksum::TYPE_CRC32);
    crc.update(type + data);
    png += type + data;
    word(crc.checksum());
}

} // namespace

std::string PictureHost::silhouette()
{
    // The picture's signature and header (50 by 50, 8-bit grey) and its end: what an image
    // reader needs to know the picture.
    std::string png("\x89PNG\r\n\x1a\n", 8);
    Chunk(png, "IHDR", std::string("\0\0\0\x32\0\0\0\x32\x08\0\0\0\0", 13));
    Chunk(png, "IEND", "");
    return png;
}

void PictureHost::install(TestServer& server)
{
    m_server = &server;
    Reply image = Reply::bytes(silhouette(), true);
    image.contentType = "image/png";
    server.route(kSilhouettePath, [image](Exchange& ex) { ex.send(image); });
    // Everyone Facebook knows has a picture: the silhouette unless one was added for him (its own
    // route answers first). Nothing else is taken from the server's not found.
    server.routePrefix("/", [](Exchange& ex) {
        std::string id;
        if (LookupPath(ex.request().path, id))
            AnswerLookup(ex, kSilhouettePath, true);
        else
            ex.send(Reply::text("not found: " + ex.request().path, 404));
    });
}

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
    m_server->route("/" + facebookId + "/picture", [image](Exchange& ex) { AnswerLookup(ex, image, false); });
}

TESTSERVER_REGISTER_MODULE(PictureHost, "pictures");

} // namespace testserver
