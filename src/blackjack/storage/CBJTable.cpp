/*
 * Stores a table's id, style and type as plain values, with copies that are independent of the
 * source.
 */
#include "blackjack/storage/CBJTable.h"

namespace blackjack {
namespace storage {

// The type starts at -1 and not at 0 like the others, so a table whose type was never set differs
// from one of type 0.
CBJTable::CBJTable() : m_llTableId(0), m_eTableStyle(0), m_eTableType(-1) {}
CBJTable::CBJTable(const CBJTable& other) = default;
CBJTable& CBJTable::operator=(const CBJTable& other) = default;
CBJTable::~CBJTable() = default;

void CBJTable::SetTableId(const long long& id) { m_llTableId = id; }
const long long& CBJTable::GetTableId() const { return m_llTableId; }
long long& CBJTable::GetTableId() { return m_llTableId; }
void CBJTable::SetTableStyle(const EBJTableStyle& style) { m_eTableStyle = style; }
const EBJTableStyle& CBJTable::GetTableStyle() const { return m_eTableStyle; }
EBJTableStyle& CBJTable::GetTableStyle() { return m_eTableStyle; }
void CBJTable::SetTableType(const EBJTableType& type) { m_eTableType = type; }
const EBJTableType& CBJTable::GetTableType() const { return m_eTableType; }
EBJTableType& CBJTable::GetTableType() { return m_eTableType; }

// Builds exactly a CBJTable; fields added by a derived class would not be carried over.
Poco::SharedPtr<CBJTable> CBJTable::Clone() const
{
    return Poco::SharedPtr<CBJTable>(new CBJTable(*this));
}

} // namespace storage
} // namespace blackjack
