#pragma once

namespace QVTemplate {
namespace storage {

// Entry condition of a room: the minimum player level.
class CPrerequisites
{
public:
    CPrerequisites() : m_iLvl(0) {}
    CPrerequisites(const CPrerequisites& other) : m_iLvl(other.m_iLvl) {}
    CPrerequisites& operator=(const CPrerequisites& other)
    {
        m_iLvl = other.m_iLvl;
        return *this;
    }
    virtual ~CPrerequisites() {}
    virtual void SetLvl(const int& v) { m_iLvl = v; }
    virtual const int& GetLvl() const { return m_iLvl; }
    virtual int& GetLvl() { return m_iLvl; }

private:
    int m_iLvl;
};

} // namespace storage
} // namespace QVTemplate
