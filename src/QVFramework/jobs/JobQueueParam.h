#pragma once
#include "QVFramework/jobs/JobParamSet.h"

#include <Poco/SharedPtr.h>

namespace QVFramework
{

// One queued job: which owner, which of its member functions, with which parameters.
template <class T> class JobQueueParam
{
public:
    typedef void (T::*JobMethod)(JobParamSet);

    JobQueueParam(T* owner, JobMethod method, const JobParamSet& params)
        : m_pOwner(owner), m_pMethod(method), m_params(params)
    {
    }

    T* owner() const { return m_pOwner; }
    JobMethod method() const { return m_pMethod; }
    const JobParamSet& params() const { return m_params; }

    // Runs the owner's member function with a copy of the set.
    void invoke(const JobParamSet& set) const { (m_pOwner->*m_pMethod)(set); }

private:
    T* m_pOwner; // not owned
    JobMethod m_pMethod;
    JobParamSet m_params;
};

} // namespace QVFramework
