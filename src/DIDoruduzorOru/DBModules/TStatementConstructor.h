#pragma once
#include "DIDoruduzorOru/DBModules/IStatementConstructor.h"

namespace DIDoruduzorOru {
namespace DBModules {

// Holds what Poco's use(...) or into(...) returned and hands it to the statement, which then owns it.
template <class T>
class TStatementConstructor : public IStatementConstructor
{
public:
    explicit TStatementConstructor(const T& item) : m_item(item) {}
    void Append(Poco::Data::Statement& statement) override { statement, m_item; }

private:
    T m_item;
};

} // namespace DBModules
} // namespace DIDoruduzorOru
