#pragma once
#include <string>
#include <vector>
#include <Poco/SharedPtr.h>
#include "QVTemplate/server/CQVServerDataGetInfo.h"
#include "QVTemplate/storage/getinfo/GetInfoReader.h"
#include "QVTemplate/storage/model/QVRecordField.h"

namespace QVTemplate { namespace storage {

// The shared shape of a getinfo query: GetName answers Derived::NAME, and the request member
// named so carries Derived::RequestParams() (no parameters unless the query says otherwise).
template <class Derived, class Base = server::CQVServerDataGetInfo>
class TGetInfo : public Base
{
public:
    using Base::Base;

    std::string GetName() const override { return Derived::NAME; }
    void PopulateRequest(Json::Value& getinfo) override
    {
        getinfo[this->GetName()] = static_cast<const Derived*>(this)->RequestParams();
    }
    Json::Value RequestParams() const { return NoParams(); }
};

// A query whose reply is an array of objects, one new counted Record per element, appended in
// array order; Derived::ReadRecord(element, record) fills one.
template <class Derived, class Record, EListCheck Check>
class TGetInfoList : public TGetInfo<Derived>
{
public:
    typedef std::vector<Poco::SharedPtr<Record>> List;
    typedef Poco::SharedPtr<List> ListPtr;

    bool ProcessResponse(Json::Value& member) override
    {
        if (!IsListReply(member, Check))
            return RefusedListResult(Check);
        for (const Json::Value& element : member)
        {
            Poco::SharedPtr<Record> record(new Record);
            Derived::ReadRecord(element, *record);
            m_pList->push_back(record);
        }
        return true;
    }

protected:
    ListPtr m_pList{new List};
};

// Runs a parse, turning any exception into the class's "Exception During" line; what was read
// before it stays. The parse then counts as done.
template <class F>
bool ParseCatchingAll(const char* className, F parse)
{
    try
    {
        return parse();
    }
    catch (...)
    {
        WriteLine(std::string("Exception During ") + className + "::ProcessResponse");
        return true;
    }
}

}} // namespace QVTemplate::storage
