/*
 * Counts references to a payload: the creator holds the first one, and the release that reaches
 * zero deletes it.
 */
#include "QVTemplate/server/CQVServerDataWS.h"

namespace QVTemplate {
namespace server {

CQVServerDataWS::CQVServerDataWS() : m_iRefCount(1) {}

CQVServerDataWS::~CQVServerDataWS() {}

int CQVServerDataWS::duplicate()
{
    return ++m_iRefCount;
}

int CQVServerDataWS::release()
{
    int n = --m_iRefCount;
    if (n == 0)
        delete this;
    return n;
}

} // namespace server
} // namespace QVTemplate
