/*
 * Forwards each connection call unchanged to the CQVSocketCpp2Java that it creates in its
 * constructor and deletes in its destructor.
 */
#include "QVFramework/socket/CQVSocketImpl.h"

#include "QVFramework/socket/CQVSocketCpp2Java.h"

CQVSocketImpl::CQVSocketImpl() : m_pHandler(nullptr), m_pCpp2Java(new CQVSocketCpp2Java()) {}

CQVSocketImpl::~CQVSocketImpl()
{
    registerCallBack(nullptr);
    close();
    // The bridge's destructor unregisters again, which returns at once because the handler is
    // already null.
    delete m_pCpp2Java;
}

void CQVSocketImpl::connect(const std::string& url) { m_pCpp2Java->connect(url); }

void CQVSocketImpl::send(const std::string& text) { m_pCpp2Java->send(text); }

void CQVSocketImpl::close() { m_pCpp2Java->close(); }

void CQVSocketImpl::registerCallBack(QVFramework::IQVSocketImplHandler* handler)
{
    m_pHandler = handler;
    m_pCpp2Java->registerCallBack(handler);
}
