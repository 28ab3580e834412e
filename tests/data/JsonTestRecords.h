/*
 * Defines records whose constructors bind JSON keys to their own setters, so an object is ready
 * for Map once it is built. For nested records two methods work together: a Make method supplies
 * the empty object and an Add or Set method stores it once it has been mapped. Fields are public
 * and start from known defaults, which lets a test see what was written and what was left alone.
 */
#pragma once
// Records with every attribute kind, shared by the binding tests, the fuzz target and the benchmark.
#include <sstream>
#include <string>
#include <vector>

#include <Poco/AutoPtr.h>
#include <Poco/RefCountedObject.h>
#include <Poco/SharedPtr.h>

#include "DIDoruduzorOru/common/CJsonObject.h"

namespace datatest {

using DIDoruduzorOru::common::CJsonObject;
using DIDoruduzorOru::common::CResult;

// The smallest nested record: one integer, plus a final check that can turn a good mapping into a
// failure.
class CCard : public CJsonObject
{
public:
    CCard() { AddAttribute(this, "v", &CCard::SetV); }
    void SetV(const int& value) { v = value; }
    // Receives the result of the mapping and may replace it. Zero and above pass that result on
    // unchanged, including an earlier failure; -1 gives a new result named "card" with code -3.
    CResult PostMap(const CResult& result) override
    {
        if (v >= 0)
            return result;
        CResult refused("card");
        refused.AddResult(-3, "negative card");
        return refused;
    }
    int v = 0;
};

// The reference count comes from the Poco base, which is what lets Poco::AutoPtr hold the card.
class CCountedCard : public Poco::RefCountedObject, public CCard
{
};

// Has a field for each supported kind of attribute. Scalars are compared through FieldText, the
// containers directly.
class CKitchenSink : public CJsonObject
{
public:
    typedef Poco::SharedPtr<CCard> CardPtr;
    typedef Poco::AutoPtr<CCountedCard> CountedPtr;

    CKitchenSink()
    {
        AddAttribute(this, "s", &CKitchenSink::SetS);
        AddAttribute(this, "i", &CKitchenSink::SetI);
        AddAttribute(this, "u", &CKitchenSink::SetU);
        AddAttribute(this, "ll", &CKitchenSink::SetLl);
        AddAttribute(this, "ull", &CKitchenSink::SetUll);
        AddAttribute(this, "f", &CKitchenSink::SetF);
        AddAttribute(this, "d", &CKitchenSink::SetD);
        AddAttribute(this, "b", &CKitchenSink::SetB);
        // Simple arrays call the Add method once for each element, so the record never sees the
        // array as a whole.
        AddSimpleArrayAttribute(this, "ints", &CKitchenSink::AddInt);
        AddSimpleArrayAttribute(this, "ids", &CKitchenSink::AddId);
        AddSimpleArrayAttribute(this, "names", &CKitchenSink::AddName);
        // The closing true makes the array a member looked up under its key; CCardList passes
        // false to read the record's own JSON instead.
        AddArrayAttribute(this, "cards", &CKitchenSink::AddCard, &CKitchenSink::MakeCard, true);
        AddArrayAttribute(this, "counted", &CKitchenSink::AddCounted, &CKitchenSink::MakeCounted, true);
        AddChildAttribute(this, "child", &CKitchenSink::SetChild, &CKitchenSink::MakeCard);
        // Shares SetChild with "child" but gets a null pointer from its factory, so mapping this
        // key has to fail.
        AddChildAttribute(this, "nullchild", &CKitchenSink::SetChild, &CKitchenSink::MakeNothing);
    }

    // AddAttribute is given just a key and a setter, so the setter's parameter type is what
    // selects the conversion. Changing int to long long here would change which JSON values are
    // accepted.
    void SetS(const std::string& value) { s = value; }
    void SetI(const int& value) { i = value; }
    void SetU(const unsigned int& value) { u = value; }
    void SetLl(const long long& value) { ll = value; }
    void SetUll(const unsigned long long& value) { ull = value; }
    void SetF(const float& value) { f = value; }
    void SetD(const double& value) { d = value; }
    void SetB(const bool& value) { b = value; }
    void AddInt(const int& value) { ints.push_back(value); }
    void AddId(const long long& value) { ids.push_back(value); }
    void AddName(const std::string& value) { names.push_back(value); }
    void AddCard(const CardPtr& card) { cards.push_back(card); }
    void AddCounted(const CountedPtr& card) { counted.push_back(card); }
    void SetChild(const CardPtr& card) { child = card; }
    // The raw pointer is converted to a SharedPtr on return, which then owns the card.
    CardPtr MakeCard() { return new CCard; }
    CardPtr MakeNothing() { return CardPtr(); }
    // A new Poco counted object starts with one reference, and the AutoPtr takes that one over
    // without adding another.
    CountedPtr MakeCounted() { return new CCountedCard; }

    // Gives a scalar as stream text: true prints as 1 and -0.25 as "-0.25". An array, child or
    // unknown key gives empty text.
    std::string FieldText(const std::string& key) const
    {
        std::ostringstream out;
        if (key == "s") out << s;
        else if (key == "i") out << i;
        else if (key == "u") out << u;
        else if (key == "ll") out << ll;
        else if (key == "ull") out << ull;
        else if (key == "f") out << f;
        else if (key == "d") out << d;
        else if (key == "b") out << b;
        return out.str();
    }

    // An untouched record gives "unset;-77;77;-7;7;-0.25;-0.75;1;0". The last number is the sum of
    // all array sizes, so it shows that something was added but not where.
    std::string Dump() const
    {
        std::string text;
        for (const char* k : {"s", "i", "u", "ll", "ull", "f", "d", "b"})
            text += FieldText(k) + ";";
        return text + std::to_string(ints.size() + ids.size() + names.size() + cards.size() + counted.size()) +
               (child.isNull() ? "" : "child");
    }

    // The text and number defaults match none of the values mapped in the scalar table, so an
    // untouched field can be told from a written one.
    std::string s = "unset";
    int i = -77;
    unsigned int u = 77;
    long long ll = -7;
    unsigned long long ull = 7;
    float f = -0.25f;
    double d = -0.75;
    bool b = true;
    std::vector<int> ints;
    std::vector<long long> ids;
    std::vector<std::string> names;
    std::vector<CardPtr> cards;
    std::vector<CountedPtr> counted;
    CardPtr child;
};

// Registers "b" before "a" and records the order in which the setters run.
class COrderRecord : public CJsonObject
{
public:
    COrderRecord()
    {
        AddAttribute(this, "b", &COrderRecord::SetB);
        AddAttribute(this, "a", &COrderRecord::SetA);
    }
    // The values are ignored; only the fact and the order of the calls are kept.
    void SetA(const int&) { order.push_back("a"); }
    void SetB(const int&) { order.push_back("b"); }
    std::vector<std::string> order;
};

// An array of cards that is the record's JSON itself.
class CCardList : public CJsonObject
{
public:
    // Because of the false, a bare array such as [{"v": 1}] is mapped without a "list" member
    // around it.
    CCardList() { AddArrayAttribute(this, "list", &CCardList::AddCard, &CCardList::MakeCard, false); }
    void AddCard(const Poco::SharedPtr<CCard>& card) { cards.push_back(card); }
    Poco::SharedPtr<CCard> MakeCard() { return new CCard; }
    std::vector<Poco::SharedPtr<CCard>> cards;
};

class CReRegistered : public CJsonObject
{
public:
    // Binds the same key twice to different setters, and the two fields show which binding was
    // used.
    CReRegistered()
    {
        AddAttribute(this, "x", &CReRegistered::SetFirst);
        AddAttribute(this, "x", &CReRegistered::SetSecond);
    }
    void SetFirst(const int& v) { first = v; }
    void SetSecond(const int& v) { second = v; }
    int first = 0;
    int second = 0;
};

} // namespace datatest
