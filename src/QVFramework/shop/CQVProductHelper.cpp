/*
 * Builds product lists from the game server's JSON and makes independent copies of them. Unusable
 * input yields empty lists or default products, never a null pointer, so callers can iterate
 * without a check.
 */
#include "QVFramework/shop/CQVProductHelper.h"

#include "QVFramework/logging/QVLoggerUtil.h"

namespace QVFramework {
namespace {
// Numbers and booleans are turned into text, so a price of 5 gives "5". A missing key, null, array
// or object gives an empty string.
std::string Text(const Json::Value& record, const char* key)
{
    const Json::Value& v = record[key];
    if (v.isString())
        return v.asString();
    if (v.isNumeric() || v.isBool())
        return v.asString();
    return std::string();
}

int Int(const Json::Value& v)
{
    if (v.isInt())
        return v.asInt();
    if (v.isUInt() && v.asUInt() <= static_cast<unsigned>(INT32_MAX))
        return static_cast<int>(v.asUInt());
    // stoi reads leading digits, so "42x" gives 42; text without a number or out of int range
    // throws and becomes 0.
    if (v.isString())
    {
        try
        {
            return std::stoi(v.asString());
        }
        catch (...)
        {
            return 0;
        }
    }
    return 0;
}
} // namespace

CQVProductPtr CQVProductHelper::NewQVProduct(Json::Value& record)
{
    CQVProductPtr p(new CQVProduct());
    if (!record.isObject())
        return p;
    p->SetItemId(Int(record["ref_id"]));
    p->SetProductId(Text(record, "id"));
    p->SetDisplayName(Text(record, "name"));
    p->SetDisplayPrice(Text(record, "price"));
    p->SetDisplayUnit(Text(record, "unit"));
    p->SetCurrency(Text(record, ""));
    p->SetJSONResponseFromGameSvr(Json::StyledWriter().write(record));
    return p;
}

CQVProductListPtr CQVProductHelper::ConvertJsonObjectToVector(Json::Value& list)
{
    CQVProductListPtr out(new std::vector<CQVProductPtr>());
    if (list.isNull())
    {
        QV_LOG_DEBUG("CQVProductHelper::ConvertJsonObjectToVector; ignore because jsonProductList is null");
        return out;
    }
    if (!list.isArray())
        return out;
    out->reserve(list.size());
    // A bad record still adds a default product, so positions match the JSON array.
    for (Json::ArrayIndex i = 0; i < list.size(); ++i)
        out->push_back(NewQVProduct(list[i]));
    return out;
}

CQVProductListPtr CQVProductHelper::CopyList(const CQVProductListPtr& list)
{
    CQVProductListPtr out(new std::vector<CQVProductPtr>());
    if (list.isNull())
        return out;
    out->reserve(list->size());
    // Copies each product, not just its pointer, so changes to the new list cannot reach readers
    // of the old one.
    for (const CQVProductPtr& p : *list)
        out->push_back(p.isNull() ? CQVProductPtr(new CQVProduct()) : CQVProductPtr(new CQVProduct(*p)));
    return out;
}

} // namespace QVFramework
