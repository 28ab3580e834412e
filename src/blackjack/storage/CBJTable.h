/*
 * Declares the small value record that identifies a table by id, style and type.
 */
#pragma once
#include <Poco/SharedPtr.h>

namespace blackjack {
namespace storage {

// Both names are aliases of int, so the compiler does not notice a style passed where a type is
// expected.
typedef int EBJTableStyle;
typedef int EBJTableType;

// The identity of the table the user sits at.
class CBJTable
{
public:
    CBJTable();
    CBJTable(const CBJTable& other);
    CBJTable& operator=(const CBJTable& other);
    virtual ~CBJTable();

    virtual void SetTableId(const long long& id);
    virtual const long long& GetTableId() const;
    virtual long long& GetTableId();
    virtual void SetTableStyle(const EBJTableStyle& style);
    virtual const EBJTableStyle& GetTableStyle() const;
    virtual EBJTableStyle& GetTableStyle();
    virtual void SetTableType(const EBJTableType& type);
    virtual const EBJTableType& GetTableType() const;
    virtual EBJTableType& GetTableType();

    // Later changes to the copy or to this table do not reach the other.
    Poco::SharedPtr<CBJTable> Clone() const;

private:
    long long m_llTableId;
    EBJTableStyle m_eTableStyle;
    EBJTableType m_eTableType;
};

} // namespace storage
} // namespace blackjack
