/*
 * Answers the game API's POST requests. A request passes the form and checksum checks, then any
 * scripted misbehaviour, then its action handler and its getinfo handlers, and the results are
 * merged over the common reply members. Two locks share the work: m_mutex guards the handler
 * tables, the script and the request log and is held only briefly, while the world's lock is held
 * from the token lookup until the reply is sent. Handlers are looked up per request, so they can
 * be added or replaced after install.
 */
#include "testserver/GameApi.h"

#include "testserver/MultipartForm.h"

#include <zlib.h>

#include <ctime>
#include <exception>

namespace testserver {

const char* const GameApi::kPath = "/api/dlv_api.php";

namespace {

std::string Compact(const Json::Value& v)
{
    Json::StreamWriterBuilder b;
    b["indentation"] = "";
    b["emitUTF8"] = true;
    return Json::writeString(b, v);
}

bool ParseObject(const std::string& text, Json::Value& out)
{
    Json::CharReaderBuilder b;
    std::unique_ptr<Json::CharReader> r(b.newCharReader());
    std::string errs;
    // A document that parses but is not an object also gives false, and out may then still hold
    // it; the caller must clear it.
    return r->parse(text.data(), text.data() + text.size(), &out, &errs) && out.isObject();
}

} // namespace

GameApi::GameApi(std::string path) : m_path(std::move(path))
{
    installDefaults();
}

GameApi::~GameApi() {}

void GameApi::install(TestServer& server)
{
    // The route keeps a pointer to this object, which must live as long as the server can call it.
    server.route(m_path, [this](Exchange& ex) { handle(ex); });
}

void GameApi::addAction(const std::string& controller, const std::string& action, ActionHandler handler, bool needsToken)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // The key has the same "controller/action" form that handle builds from the fields, so the two
    // must change together.
    ActionEntry& e = m_actions[controller + "/" + action];
    e.handler = std::move(handler);
    e.needsToken = needsToken;
}

void GameApi::addQuery(const std::string& name, QueryHandler handler, bool needsToken)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    QueryEntry& e = m_queries[name];
    e.handler = std::move(handler);
    e.needsToken = needsToken;
}

bool GameApi::hasAction(const std::string& controller, const std::string& action) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_actions.count(controller + "/" + action) != 0;
}

GameApi::ActionHandler GameApi::actionHandler(const std::string& controller, const std::string& action) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_actions.find(controller + "/" + action);
    // The caller gets a copy, which stays usable after addAction replaces the entry; a wrapper can
    // therefore call the old handler.
    return it == m_actions.end() ? ActionHandler() : it->second.handler;
}

GameApi::QueryHandler GameApi::queryHandler(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    auto it = m_queries.find(name);
    return it == m_queries.end() ? QueryHandler() : it->second.handler;
}

bool GameApi::hasQuery(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_queries.count(name) != 0;
}

void GameApi::misbehave(const Misbehaviour& m)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    // Order matters: takeMisbehaviour uses the first entry that applies, so earlier ones go first.
    m_misbehaviours.push_back(m);
}

void GameApi::clearMisbehaviour()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_misbehaviours.clear();
}

std::vector<GameApi::Seen> GameApi::seen() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_seen;
}

void GameApi::clearSeen()
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_seen.clear();
    m_refused = 0;
}

std::size_t GameApi::refused() const
{
    std::lock_guard<std::mutex> lock(m_mutex);
    return m_refused;
}

std::string GameApi::checksum(const std::map<std::string, std::string>& fields)
{
    std::string joined;
    // The map yields the fields sorted by name, whatever order they arrived in, and values go in
    // unescaped. Fields b=2, a=1 and cs give the text "a=1&b=2".
    for (const auto& kv : fields)
    {
        if (kv.first == "cs")
            continue;
        if (!joined.empty())
            joined += '&';
        joined += kv.first + "=" + kv.second;
    }
    uLong crc = crc32(0L, Z_NULL, 0);
    crc = crc32(crc, reinterpret_cast<const Bytef*>(joined.data()), static_cast<uInt>(joined.size()));
    // uLong may be wider than 32 bits, so the mask pins the printed value to the CRC's range.
    return std::to_string(static_cast<unsigned long>(crc & 0xFFFFFFFFUL));
}

bool GameApi::takeMisbehaviour(const std::string& command, const Json::Value& getinfo, Misbehaviour& out)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    for (auto it = m_misbehaviours.begin(); it != m_misbehaviours.end(); ++it)
    {
        if (!it->command.empty() && it->command != command)
            continue;
        if (!it->query.empty() && !(getinfo.isObject() && getinfo.isMember(it->query)))
            continue;
        // Only requests that passed the command and query tests are counted. With every 3, the
        // third and sixth go wrong; on the others the search moves on to later entries.
        if (it->every > 1 && ++it->matched % it->every != 0)
            continue;
        // The copy is taken before the entry may be erased. A times of -1 is not counted down, so
        // that entry stays.
        out = *it;
        if (it->times > 0 && --it->times == 0)
            m_misbehaviours.erase(it);
        return true;
    }
    return false;
}

Json::Value GameApi::commonMembers(bool suc) const
{
    Json::Value r(Json::objectValue);
    r["suc"] = suc ? 1 : 0;
    r["salt"] = "";
    r["err_msg"] = "";
    r["err_code"] = 0;
    r["err_msid"] = 0;
    r["err_msg_var"] = Json::Value(Json::arrayValue);
    r["srv_ver"] = m_world.srvVer;
    r["med_ver"] = m_world.medVer;
    r["data_ver"] = m_world.dataVer;
    r["item_ver"] = m_world.itemVer;
    // A world time of 0 stands for the real clock; any other value is sent as it is, which gives
    // tests a fixed time.
    r["srv_ts"] = m_world.srvTs != 0 ? m_world.srvTs : static_cast<std::int32_t>(std::time(nullptr));
    return r;
}

void GameApi::handle(Exchange& ex)
{
    Seen seen;
    seen.userAgent = ex.request().header("User-Agent");
    MultipartForm form = MultipartForm::parse(ex.request());
    seen.formOk = form.ok;
    seen.formError = form.error;
    // When a name is sent twice, the last value wins, and the checksum is computed over that one.
    for (const FormPart& p : form.parts)
        seen.fields[p.name] = p.value;
    auto cs = seen.fields.find("cs");
    seen.checksumOk = form.ok && cs != seen.fields.end() && cs->second == checksum(seen.fields);
    // Without both fields the command stays empty and the request is treated as queries only.
    if (seen.fields.count("controller") && seen.fields.count("action"))
        seen.command = seen.fields["controller"] + "/" + seen.fields["action"];
    {
        std::lock_guard<std::mutex> lock(m_mutex);
        // The program runs for hours: keep the latest requests only.
        if (m_seen.size() >= kMaxSeen)
            m_seen.erase(m_seen.begin(), m_seen.begin() + kMaxSeen / 2);
        // The request is logged before the checks turn it away, so seen() shows refused ones too.
        // checksumOk is also false for a bad form, so one counter covers both refusals.
        m_seen.push_back(seen);
        if (!seen.checksumOk)
            ++m_refused;
    }
    if (!form.ok)
    {
        ex.send(Reply::text("bad form: " + form.error, 400));
        return;
    }
    if (!seen.checksumOk)
    {
        ex.send(Reply::text("bad checksum", 403));
        return;
    }

    // The request's queries, read once: a misbehaviour may match on them, then they are answered.
    Json::Value getinfo;
    auto queries = seen.fields.find("getinfo");
    // Presence and readability are kept apart: a getinfo that does not parse runs no query, yet
    // the reply still carries an empty "getinfo" object.
    const bool hasGetinfo = queries != seen.fields.end();
    const bool getinfoRead = hasGetinfo && ParseObject(queries->second, getinfo);
    if (!getinfoRead)
        getinfo = Json::Value();
    // The script is consulted only after the checks, so a refused request uses up no misbehaviour.
    // It comes before the handlers, so a scripted answer leaves the world untouched.
    Misbehaviour m;
    if (takeMisbehaviour(seen.command, getinfo, m))
    {
        Json::Value r = commonMembers(m.kind != Misbehaviour::kFailure);
        switch (m.kind)
        {
        case Misbehaviour::kSalt:
            r["salt"] = m.salt;
            ex.send(Reply::json(Compact(r)));
            return;
        case Misbehaviour::kFailure:
            r["err_code"] = m.errCode;
            r["err_msg"] = m.errMsg;
            // The common members hold an empty array here; a failure sends an empty object
            // instead, as the ordinary refusal further down does.
            r["err_msg_var"] = Json::Value(Json::objectValue);
            ex.send(Reply::json(Compact(r)));
            return;
        case Misbehaviour::kNonJson:
        {
            Reply html = Reply::text("<html><body>502 Bad Gateway</body></html>");
            html.contentType = "text/html";
            ex.send(html);
            return;
        }
        case Misbehaviour::kStall:
            ex.send(Reply::stalled());
            return;
        case Misbehaviour::kDrop:
            ex.send(Reply::json(Compact(r)).cutAt(0));
            return;
        case Misbehaviour::kHttpError:
            ex.send(Reply::text("scripted server error", m.status));
            return;
        }
    }

    // Held across the action and the queries so that both see one state of the world with no other
    // request in between. The lock is recursive, so a handler on this thread may take it again.
    std::lock_guard<std::recursive_mutex> worldLock(m_world.mutex());
    GameApiCall call(m_world, ex.request(), seen.fields);
    call.setPlayer(m_world.findByToken(call.token()));
    bool refuseSession = false;

    if (!seen.command.empty())
    {
        ActionEntry entry;
        bool found = false;
        {
            std::lock_guard<std::mutex> lock(m_mutex);
            auto it = m_actions.find(seen.command);
            if (it != m_actions.end())
            {
                // The entry is copied so that m_mutex is free while the handler runs; a handler
                // may then call addAction or addQuery without a deadlock.
                entry = it->second;
                found = true;
            }
        }
        if (!found)
            call.fail(404, "unknown command " + seen.command);
        else if (entry.needsToken && !call.player())
            refuseSession = true;
        else
        {
            // A throwing handler becomes a refusal with err_code 500 inside the JSON. Members it
            // had already set stay in the reply.
            try
            {
                entry.handler(call);
            }
            catch (const std::exception& e)
            {
                call.fail(500, std::string("handler failed: ") + e.what());
            }
        }
    }

    Json::Value getinfoReply(Json::objectValue);
    // Queries come after the action so that they report what it changed, and they run even when
    // the action failed.
    if (!refuseSession && getinfoRead)
    {
        for (const std::string& name : getinfo.getMemberNames())
        {
            QueryEntry entry;
            {
                std::lock_guard<std::mutex> lock(m_mutex);
                auto it = m_queries.find(name);
                if (it == m_queries.end())
                    continue; // an unknown query is left out of the reply
                entry = it->second;
            }
            if (entry.needsToken && !call.player())
            {
                // One query that needs a player is enough to turn the whole answer into the
                // session salt; the members gathered so far are not sent.
                refuseSession = true;
                break;
            }
            try
            {
                getinfoReply[name] = entry.handler(call, getinfo[name]);
            }
            catch (const std::exception&)
            {
                // A query that throws answers null, and the other queries still get their answers.
                getinfoReply[name] = Json::Value();
            }
        }
    }

    if (refuseSession)
    {
        // An unknown or missing token: the salt sends the client back to log-in.
        Json::Value r = commonMembers(true);
        r["salt"] = "session";
        ex.send(Reply::json(Compact(r)));
        return;
    }

    // The order of merging sets who wins: the handler's members replace common ones of the same
    // name, and on a refusal the error members are written last, over both.
    Json::Value r = commonMembers(!call.failed());
    // A refusal keeps the action's members: the client's conflict handling reads "sn", "cur_sn" and
    // "out_of_sync" from an out-of-sync reply.
    for (const std::string& n : call.reply().getMemberNames())
        r[n] = call.reply()[n];
    if (call.failed())
    {
        r["err_code"] = call.errCode();
        r["err_msg"] = call.errMsg();
        r["err_msg_var"] = Json::Value(Json::objectValue);
    }
    if (hasGetinfo)
        r["getinfo"] = getinfoReply;
    ex.send(Reply::json(Compact(r)));
}

TESTSERVER_REGISTER_MODULE(GameApi, "game-api");

} // namespace testserver
