#pragma once
#include "QVFramework/socket/IQVSocketImpl.h"

class CQVSocketCpp2Java;

// The Java web-socket bridge behind a socket.
class CQVSocketImpl : public IQVSocketImpl
{
public:
    CQVSocketImpl();
    // Unregisters the handler on the Java side before closing, so the close that follows
    // reaches no native object.
    ~CQVSocketImpl() override;
    CQVSocketImpl(const CQVSocketImpl&) = delete;
    CQVSocketImpl& operator=(const CQVSocketImpl&) = delete;

    void connect(const std::string& url) override;
    void send(const std::string& text) override;
    void close() override;
    void registerCallBack(QVFramework::IQVSocketImplHandler* handler) override;

private:
    QVFramework::IQVSocketImplHandler* m_pHandler; // not owned
    CQVSocketCpp2Java* m_pCpp2Java;
};
