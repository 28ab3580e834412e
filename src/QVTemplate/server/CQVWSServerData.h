/*
 * Stores one reference-counted web-socket payload in an AutoPtr, so replacing it drops the old
 * reference; the pointer is null until a payload is set.
 */
#pragma once
#include "QVTemplate/server/CQVServerDataWS.h"

namespace QVTemplate {
namespace server {

// Holder of one web-socket payload.
class CQVWSServerData
{
public:
    CQVWSServerData() {}
    virtual ~CQVWSServerData() {}
    virtual void SetWS(const CQVServerDataWSPtr& ws) { m_spWS = ws; }
    virtual const CQVServerDataWSPtr& GetWS() const { return m_spWS; }
    virtual CQVServerDataWSPtr& GetWS() { return m_spWS; }

private:
    CQVServerDataWSPtr m_spWS;
};

} // namespace server
} // namespace QVTemplate
