/*
 * Answers the shop's payment requests on one path. The handler names a command from the form's
 * controller and action, records the request, then lets a queued outcome replace or shape the
 * answer it would otherwise work out. Verifications go through two maps: one holds the purchases
 * credited, the other the receipt each order was paid with. One mutex guards all state that
 * changes while serving, and it is released before a reply is sent or the credit handler is
 * called.
 */
#include "testserver/Payment.h"
#include "testserver/KeepLatest.h"

#include "testserver/MultipartForm.h"
#include "testserver/Reply.h"

#include <memory>

namespace testserver {

const char* const Payment::kPath = "/api/dlv_api.php";
const char* const Payment::kGoogleVerify = "gpayment/verify";
const char* const Payment::kAmazonVerify = "amazon_payment/verify";
const char* const Payment::kPayload = "gpayment/gen_payload";
const char* const Payment::kProductList = "product_list";

namespace {

// What a pack gives, as the product list writes it: gold, chips and tickets, the kind's own
// member holding the amount.
Json::Value Amounts(int type, long long amount)
{
    Json::Value a(Json::objectValue);
    a["gold"] = type == 1 ? Json::Int64(amount) : Json::Int64(0);
    a["chip"] = type == 0 ? Json::Int64(amount) : Json::Int64(0);
    a["ticket"] = type == 2 ? Json::Int64(amount) : Json::Int64(0);
    return a;
}

Json::Value Product(int refId, const std::string& id, const std::string& name, const std::string& price, int type,
                    long long amount)
{
    Json::Value p(Json::objectValue);
    p["ref_id"] = refId;
    p["id"] = id;
    p["name"] = name;
    p["price"] = price;
    p["unit"] = "USD";
    p["type"] = type;
    p["amount"] = Amounts(type, amount);
    // A fifth more than the plain amount, in whole numbers: 100000 becomes 120000 and 50 becomes
    // 60.
    p["new_amount"] = Amounts(type, amount + amount / 5);
    p["tag"] = type == 0 ? "best" : "";
    p["desc"] = name + " for the tables";
    p["is_csm"] = 1;
    return p;
}

Json::Value DefaultProducts(const std::string& prefix)
{
    Json::Value list(Json::arrayValue);
    // Pack kinds as the game server names them: 0 chips, 1 gold.
    list.append(Product(101, prefix + "chips.small", "Small chips", "$0.99", 0, 100000));
    list.append(Product(102, prefix + "chips.large", "Large chips", "$4.99", 0, 600000));
    list.append(Product(201, prefix + "gold.pack", "Gold pack", "$9.99", 1, 50));
    return list;
}

std::string Compact(const Json::Value& v)
{
    Json::StreamWriterBuilder b;
    b["indentation"] = "";
    return Json::writeString(b, v);
}

bool Parse(const std::string& text, Json::Value& out)
{
    Json::CharReaderBuilder b;
    // newCharReader hands over ownership, so the pointer must be held here. The error text is
    // dropped; callers only need to know whether the text parsed.
    std::unique_ptr<Json::CharReader> r(b.newCharReader());
    std::string errors;
    return r->parse(text.data(), text.data() + text.size(), &out, &errors);
}

} // namespace

Payment::Payment(std::string path) : m_path(std::move(path))
{
    m_products = DefaultProducts("bj.");
    m_amazonProducts = DefaultProducts("amz.bj.");
}

void Payment::install(TestServer& server)
{
    // The shop posts to the game API's own address: on a server that already answers that path,
    // only the payment requests are taken, everything else goes on to the game API.
    Handler previous = server.routeOf(m_path);
    // The earlier handler is captured by value, and must be looked up before this route is added.
    // The lambda also holds a plain this, so the module has to outlive the route.
    server.route(m_path, [this, previous](Exchange& ex) {
        if (previous && !IsPaymentRequest(ex.request()))
            previous(ex);
        else
            handle(ex);
    });
}

bool Payment::IsPaymentRequest(const RecordedRequest& request)
{
    // The form's ok flag is not consulted here: the choice rests on the fields that could be read,
    // and handle parses the request again and answers a bad form itself.
    const MultipartForm form = MultipartForm::parse(request);
    const std::string controller = form.value("controller");
    if (controller == "gpayment" || controller == "amazon_payment")
        return true;
    // Any other controller belongs to the game API. Only a request without one can be a product
    // list request, and then its getinfo must be a JSON object naming one of the two lists.
    if (!controller.empty())
        return false;
    Json::Value asked;
    return Parse(form.value("getinfo"), asked) && asked.isObject() &&
           (asked.isMember("iap_product_list") || asked.isMember("amazon_iap_product_list"));
}

void Payment::setProducts(bool amazon, const Json::Value& list)
{
    std::lock_guard<std::mutex> l(m_mutex);
    (amazon ? m_amazonProducts : m_products) = list;
}

Json::Value Payment::products(bool amazon) const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return amazon ? m_amazonProducts : m_products;
}

void Payment::script(const std::string& command, const Outcome& outcome)
{
    std::lock_guard<std::mutex> l(m_mutex);
    // Outcomes of one command are used in the order queued. One with times -1 is never removed, so
    // those queued behind it are not reached until clearScripts or reset.
    m_scripts[command].push_back(outcome);
}

void Payment::clearScripts()
{
    std::lock_guard<std::mutex> l(m_mutex);
    m_scripts.clear();
}

int Payment::credits(const std::string& purchaseKey) const
{
    std::lock_guard<std::mutex> l(m_mutex);
    // Looked up with find, so that asking about an unknown purchase adds no entry to the ledger.
    auto it = m_ledger.find(purchaseKey);
    return it == m_ledger.end() ? 0 : it->second;
}

void Payment::onCredit(CreditHandler handler)
{
    std::lock_guard<std::mutex> lock(m_mutex);
    m_onCredit = std::move(handler);
}

int Payment::totalCredits() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    int n = 0;
    for (const auto& e : m_ledger)
        n += e.second;
    return n;
}

std::vector<Payment::Seen> Payment::seen() const
{
    std::lock_guard<std::mutex> l(m_mutex);
    return m_seen;
}

int Payment::count(const std::string& command) const
{
    std::lock_guard<std::mutex> l(m_mutex);
    int n = 0;
    for (const Seen& s : m_seen)
        if (s.command == command)
            ++n;
    return n;
}

void Payment::reset()
{
    std::lock_guard<std::mutex> l(m_mutex);
    // The payload counter and the credit handler are kept, so payload numbers carry on after a
    // reset.
    m_scripts.clear();
    m_ledger.clear();
    m_paidOrders.clear();
    m_seen.clear();
    m_products = DefaultProducts("bj.");
    m_amazonProducts = DefaultProducts("amz.bj.");
}

bool Payment::take(const std::string& command, Outcome& out)
{
    // The caller must hold m_mutex; locking it again here would deadlock.
    auto it = m_scripts.find(command);
    if (it == m_scripts.end() || it->second.empty())
        return false;
    Outcome& front = it->second.front();
    // With every = 3 the first two requests raise matched to 1 and 2 and get the normal answer,
    // and the third has the outcome applied. Skipped requests do not use up times, so times = 2
    // covers the third and the sixth. Later outcomes in the queue wait meanwhile.
    if (front.every > 1 && ++front.matched % front.every != 0)
        return false;
    // Copied before the pop, which would leave front dangling.
    out = front;
    if (front.times > 0 && --front.times == 0)
        it->second.pop_front();
    return true;
}

void Payment::handle(Exchange& ex)
{
    const RecordedRequest& req = ex.request();
    MultipartForm form = MultipartForm::parse(req);
    Seen seen;
    seen.formOk = form.ok;
    seen.formError = form.error;
    seen.userAgent = req.header("User-Agent");
    for (const FormPart& p : form.parts)
        seen.fields[p.name] = p.value;
    const std::string controller = form.value("controller");
    const std::string action = form.value("action");
    // Without a controller the command is the product list, whatever the action says.
    seen.command = controller.empty() ? std::string(kProductList) : controller + "/" + action;

    std::unique_lock<std::mutex> l(m_mutex);
    MakeRoom(m_seen);
    m_seen.push_back(seen);
    // A bad form is recorded but returns before take, so it uses up no scripted outcome.
    if (!form.ok)
    {
        l.unlock();
        ex.send(Reply::text("bad form: " + form.error, 400));
        return;
    }
    Outcome scripted;
    const bool isScripted = take(seen.command, scripted);
    // This kind and the next three return before any payment step: they use up the outcome but
    // credit nothing, and delayMs has no effect on them.
    if (isScripted && scripted.kind == Outcome::kNonJson)
    {
        l.unlock();
        ex.send(Reply::text("<html><body>502 Bad Gateway</body></html>"));
        return;
    }
    if (isScripted && scripted.kind == Outcome::kDrop)
    {
        l.unlock();
        ex.send(Reply::json("{\"suc\":1}").cutAt(0));
        return;
    }
    if (isScripted && scripted.kind == Outcome::kHttpError)
    {
        l.unlock();
        ex.send(Reply::text("scripted server error", scripted.status));
        return;
    }
    if (isScripted && scripted.kind == Outcome::kStall)
    {
        l.unlock();
        ex.send(Reply::stalled());
        return;
    }

    Json::Value reply(Json::objectValue);
    bool credit = false;
    std::string creditToken;
    Json::Value credited;
    if (seen.command == kProductList)
    {
        Json::Value asked;
        reply["suc"] = 1;
        reply["getinfo"] = Json::Value(Json::objectValue);
        if (Parse(form.value("getinfo"), asked) && asked.isObject())
        {
            if (asked.isMember("iap_product_list") && !m_products.isNull())
                reply["getinfo"]["iap_product_list"] = m_products;
            if (asked.isMember("amazon_iap_product_list") && !m_amazonProducts.isNull())
                reply["getinfo"]["amazon_iap_product_list"] = m_amazonProducts;
        }
        // Only suc is scripted; the lists asked for are still sent.
        if (isScripted)
            reply["suc"] = scripted.suc;
    }
    else if (seen.command == kPayload)
    {
        const bool ok = !form.value("token").empty() && !form.value("pid").empty();
        reply["suc"] = isScripted ? scripted.suc : (ok ? 1 : 0);
        // A scripted suc of 1 does not make up for a missing token or pid: the reply then has no
        // payload and the counter stays put.
        if (reply["suc"].asInt() == 1 && ok)
            reply["payload"] = "payload-SECRET-" + std::to_string(++m_payloads);
    }
    else if (seen.command == kGoogleVerify || seen.command == kAmazonVerify)
    {
        const bool google = seen.command == kGoogleVerify;
        const std::string key = google ? form.value("data") : form.value("request_id");
        const bool complete = google ? (!key.empty() && !form.value("sig").empty())
                                     : (!key.empty() && !form.value("p_token").empty());
        // The order a receipt pays for, and the receipt itself: the same receipt again is the
        // same purchase, another receipt for a paid order is not paid again.
        std::string order = key;
        // Google Play data that is not a JSON object, or has no orderId text, stands as its own
        // order.
        Json::Value purchase;
        const bool named = google && Parse(key, purchase) && purchase.isObject();
        if (named && purchase["orderId"].isString() && !purchase["orderId"].asString().empty())
            order = purchase["orderId"].asString();
        // The Amazon receipt includes the token, so a paid request id sent with another p_token
        // counts as a different receipt.
        const std::string receipt = google ? key : key + "\n" + form.value("p_token");
        auto paid = m_paidOrders.find(order);
        // If order A was paid with receipt R, R again passes and is answered 1 without a second
        // credit, while receipt S naming A is answered 2.
        const bool paidElsewhere = complete && paid != m_paidOrders.end() && paid->second != receipt;
        Outcome o = scripted;
        if (!isScripted)
        {
            o = Outcome();
            // A receipt refused: neither 1 (paid) nor -1.
            o.vstatus = complete && !paidElsewhere ? 1 : 2;
        }
        reply["suc"] = o.suc;
        if (o.hasVstatus)
            reply["vstatus"] = o.vstatus;
        // Credited once per purchase, whatever the number of verifications.
        if (o.suc >= 0 && o.hasVstatus && o.vstatus == 1 && complete && !paidElsewhere && m_ledger[key] == 0)
        {
            // Both maps are written together, with or without a handler. A scripted vstatus other
            // than 1 writes neither, so the same purchase can still be credited by a later
            // verification.
            m_ledger[key] = 1;
            m_paidOrders[order] = receipt;
            if (m_onCredit)
            {
                // Google Play's purchase data names the product; an Amazon receipt is credited
                // without one.
                if (named && m_products.isArray())
                    for (const Json::Value& product : m_products)
                        if (product.isObject() && product["id"].asString() == purchase["productId"].asString())
                            credited = product;
                creditToken = form.value("token");
                credit = true;
            }
        }
    }
    else
    {
        reply["suc"] = 0;
        reply["err_msg"] = "unknown payment command";
    }
    const long delayMs = isScripted ? scripted.delayMs : 0;
    // Copied under the lock and called after it is released, so the handler may call back into
    // this module without deadlock. It runs before the reply is sent, even a delayed one, so the
    // client cannot see the answer before the pack is paid out.
    const CreditHandler onCredit = credit ? m_onCredit : CreditHandler();
    l.unlock();
    if (onCredit)
        onCredit(creditToken, credited);
    Reply r = Reply::json(Compact(reply));
    // Timespan counts microseconds: 1500 ms becomes 1500000. The cast comes first so that the
    // product is worked out in 64 bits even where long has 32.
    if (delayMs > 0)
        r.withDelay(Poco::Timespan(static_cast<Poco::Timespan::TimeDiff>(delayMs) * 1000));
    ex.send(r);
}

} // namespace testserver
