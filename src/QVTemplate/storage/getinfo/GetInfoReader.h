#pragma once
#include <string>
#include <vector>
#include <Poco/SharedPtr.h>
#include <json/json.h>
#include "QVTemplate/storage/model/game/CPlaying.h"
#include "QVTemplate/utils/JsonUtil.h"

namespace QVTemplate { namespace storage {

// Threads: a query's ProcessResponse runs on the worker that posted its request. It reads into
// records and lists of its own, never into one another thread can hold; what it brings for the
// signed-in player is handed over whole (ISignedInRecords) and swapped in on the render thread.

namespace detail {
template <class S> struct SetterArg;
template <class C, class T> struct SetterArg<void (C::*)(const T&)> { typedef T type; };
} // namespace detail

// Reads members of one reply object into a record through the record's own virtual setters,
// in call order, with the typed readers of JsonUtil. A reader's value is converted to the
// setter's type, so an int read into a 64-bit setter is sign-extended.
template <class R>
class TRecordReader
{
public:
    TRecordReader(const Json::Value& node, R& record) : m_node(node), m_record(record) {}

    template <class S> TRecordReader& Int(const char* key, S set) { return Store(set, utils::JsonUtil::GetInt(m_node, key, m_ok)); }
    template <class S> TRecordReader& Int64(const char* key, S set) { return Store(set, utils::JsonUtil::GetInt64(m_node, key, m_ok)); }
    template <class S> TRecordReader& String(const char* key, S set) { return Store(set, utils::JsonUtil::GetString(m_node, key, m_ok)); }
    template <class S> TRecordReader& Bool(const char* key, S set) { return Store(set, utils::JsonUtil::GetBool(m_node, key, m_ok)); }
    template <class S> TRecordReader& Float(const char* key, S set) { return Store(set, utils::JsonUtil::GetFloat(m_node, key, m_ok)); }
    template <class S> TRecordReader& OptionalInt(const char* key, int fallback, S set)
    {
        return Store(set, utils::JsonUtil::GetOptionalInt(m_node, key, fallback, m_ok));
    }
    template <class S> TRecordReader& OptionalInt64(const char* key, long long fallback, S set)
    {
        return Store(set, utils::JsonUtil::GetOptionalInt64(m_node, key, fallback, m_ok));
    }
    // "If present and not null": the record keeps its value otherwise.
    template <class S> TRecordReader& StringIfSet(const char* key, S set) { return IsSet(key) ? String(key, set) : *this; }
    template <class S> TRecordReader& IntIfSet(const char* key, S set) { return IsSet(key) ? Int(key, set) : *this; }
    // Always sets the table identity: the one in "playing", or an empty one.
    template <class S> TRecordReader& Playing(S set);

    // The ok flag of the last read.
    bool Ok() const { return m_ok; }

private:
    bool IsSet(const char* key) const { return m_node.isObject() && m_node.isMember(key) && !m_node[key].isNull(); }

    template <class S, class V> TRecordReader& Store(S set, const V& value)
    {
        typedef typename detail::SetterArg<S>::type T;
        (m_record.*set)(static_cast<T>(value));
        return *this;
    }

    const Json::Value& m_node;
    R& m_record;
    bool m_ok = false;
};

// The table identity of a "playing" member; an empty one when it is missing or null.
CPlaying ReadPlaying(const Json::Value& node);

template <class R>
template <class S>
TRecordReader<R>& TRecordReader<R>::Playing(S set)
{
    return Store(set, ReadPlaying(m_node));
}

// How a list query treats a reply that is not an array.
enum EListCheck
{
    eLISTCHECK_QUIET,  // reads nothing, returns true
    eLISTCHECK_REPORT, // writes the "not an array" line, returns true
    eLISTCHECK_REFUSE, // reads nothing, returns false
};

// True when the member is an array; otherwise does what `check` says (and gives false).
bool IsListReply(const Json::Value& member, EListCheck check);
// The parse result for a reply that IsListReply refused.
inline bool RefusedListResult(EListCheck check) { return check != eLISTCHECK_REFUSE; }

// Writes one diagnostic line to standard output.
void WriteLine(const std::string& text);

// Request forms of a getinfo query.
inline Json::Value NoParams() { return Json::Value(Json::arrayValue); }
inline Json::Value EmptyParams() { return Json::Value(Json::objectValue); }
Json::Value IdArray(const std::vector<int>& ids);
// An object of one named parameter.
Json::Value OneParam(const char* key, const Json::Value& value);
inline Json::Value OneParam(const char* key, long long value) { return OneParam(key, Json::Value(static_cast<Json::Int64>(value))); }

}} // namespace QVTemplate::storage

namespace QVTemplate { namespace storage {

// A query's own list, filled by the worker that parses the reply, and whether the reply also
// stands for the signed-in player's cache that the caller gave. The worker never writes that
// cache, nor any list another thread can hold: the whole new list is handed over (see
// ISignedInRecords) and the render thread swaps it in for the cache.
template <class T>
class TPublishedList
{
public:
    typedef Poco::SharedPtr<std::vector<T>> ListPtr;

    explicit TPublishedList(const ListPtr& cache) : m_bForCache(!cache.isNull()) {}

    void Append(const T& entry) { m_pOwn->push_back(entry); }
    const ListPtr& Own() const { return m_pOwn; }
    bool ForCache() const { return m_bForCache; }

private:
    ListPtr m_pOwn{new std::vector<T>};
    bool m_bForCache;
};

}} // namespace QVTemplate::storage
