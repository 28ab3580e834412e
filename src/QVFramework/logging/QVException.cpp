/*
 * Implements the exception base and, through a macro, the classes derived from it. An exception
 * owns a private copy of its nested one, made by clone(), so chains are copied and destroyed
 * without sharing. Each class supplies a fixed name(), which what() returns alone and
 * displayText() puts before the message.
 */
#include "QVFramework/logging/QVException.h"

#include <typeinfo>

namespace QVFramework {

QVException::QVException(int code) : m_pNested(nullptr), m_code(code) {}

QVException::QVException(const std::string& msg, int code) : m_msg(msg), m_pNested(nullptr), m_code(code) {}

QVException::QVException(const std::string& msg, const std::string& arg, int code)
    : m_msg(msg), m_pNested(nullptr), m_code(code)
{
    // An empty arg adds no separator: "open" with "a.db" becomes "open: a.db", while "open" with
    // an empty arg stays "open".
    if (!arg.empty())
    {
        m_msg += ": ";
        m_msg += arg;
    }
}

// The virtual clone() keeps the nested exception's derived type, and the caller's object may be
// destroyed afterwards.
QVException::QVException(const std::string& msg, const QVException& nested, int code)
    : m_msg(msg), m_pNested(nested.clone()), m_code(code)
{
}

// A deep copy: cloning the nested exception copies its own nested one in turn, so either chain can
// be deleted without touching the other.
QVException::QVException(const QVException& other)
    : std::exception(other), m_msg(other.m_msg), m_pNested(other.m_pNested ? other.m_pNested->clone() : nullptr),
      m_code(other.m_code)
{
}

QVException::~QVException() noexcept
{
    // The nested destructor deletes the next one, so the whole chain is freed; deleting null does
    // nothing.
    delete m_pNested;
}

QVException& QVException::operator=(const QVException& other)
{
    if (&other != this)
    {
        // The clone is taken before the old nested exception is deleted, so a clone that throws
        // leaves this object unchanged.
        QVException* nested = other.m_pNested ? other.m_pNested->clone() : nullptr;
        delete m_pNested;
        m_msg = other.m_msg;
        m_pNested = nested;
        m_code = other.m_code;
    }
    return *this;
}

const char* QVException::what() const noexcept
{
    // A handler for std::exception gets the class's fixed text here, not the message. The name()
    // overrides in this family return string literals, so the pointer stays valid after the
    // exception is gone.
    return name();
}

const char* QVException::name() const noexcept
{
    return "Exception";
}

const char* QVException::className() const noexcept
{
    // typeid on a polymorphic object gives its dynamic type; the form of the text depends on the
    // compiler.
    return typeid(*this).name();
}

QVException* QVException::clone() const
{
    return new QVException(*this);
}

void QVException::rethrow() const
{
    // A throw expression uses the static type, here QVException. Each derived class therefore
    // needs its own override, or its handlers would no longer match.
    throw *this;
}

std::string QVException::displayText() const
{
    // A QVLoggerOpenFileException with the message "a.log" gives "Open log file exception: a.log";
    // without a message only the name appears. The code and the nested exception are not part of
    // the text.
    std::string text = name();
    if (!m_msg.empty())
    {
        text += ": ";
        text += m_msg;
    }
    return text;
}

void QVException::extendedMessage(const std::string& arg)
{
    if (arg.empty())
        return;
    // The separator is added only after existing text: "open" extended by "a.db" gives "open:
    // a.db", an empty message becomes "a.db".
    if (!m_msg.empty())
        m_msg += ": ";
    m_msg += arg;
}

// BASE must be the direct base, since the constructors and the assignment forward to it. Message,
// nested exception and code are handled by QVException; a derived class adds only its name and the
// overrides that depend on its own type.
#define QV_IMPLEMENT_EXCEPTION(CLS, BASE, NAME)                                                        \
    CLS::CLS(int code) : BASE(code) {}                                                                 \
    CLS::CLS(const std::string& msg, int code) : BASE(msg, code) {}                                    \
    CLS::CLS(const std::string& msg, const std::string& arg, int code) : BASE(msg, arg, code) {}       \
    CLS::CLS(const std::string& msg, const QVException& nested, int code) : BASE(msg, nested, code) {} \
    CLS::CLS(const CLS& other) : BASE(other) {}                                                        \
    CLS::~CLS() noexcept {}                                                                            \
    CLS& CLS::operator=(const CLS& other)                                                              \
    {                                                                                                  \
        BASE::operator=(other);                                                                        \
        return *this;                                                                                  \
    }                                                                                                  \
    const char* CLS::name() const noexcept { return NAME; }                                            \
    const char* CLS::className() const noexcept { return typeid(*this).name(); }                       \
    QVException* CLS::clone() const { return new CLS(*this); }                                         \
    void CLS::rethrow() const { throw *this; }

// Each entry must name the same BASE as its QV_DECLARE_EXCEPTION line in the header. The third
// argument is the text that what() returns.
QV_IMPLEMENT_EXCEPTION(QVLoggerException, QVException, "Logger exception")
QV_IMPLEMENT_EXCEPTION(QVLoggerFormatStringException, QVLoggerException, "Format string error")
QV_IMPLEMENT_EXCEPTION(QVLoggerOpenFileException, QVLoggerException, "Open log file exception")
QV_IMPLEMENT_EXCEPTION(QVDbFoundationException, QVException, "DbFoundation Exception")
QV_IMPLEMENT_EXCEPTION(QVDbFoundationPathInvalidException, QVDbFoundationException,
                       "Invalid source or destination path")
QV_IMPLEMENT_EXCEPTION(QVDbFoundationNotInitializedException, QVDbFoundationException,
                       "Database Not Initialize Exception")
QV_IMPLEMENT_EXCEPTION(QVDbFoundationAuthorizationDeniedException, QVDbFoundationException,
                       "Authorization Denied Exception")
QV_IMPLEMENT_EXCEPTION(QVDbFoundationCantOpenFileException, QVDbFoundationException, "Open Database File Exception")
QV_IMPLEMENT_EXCEPTION(QVDbFoundationCorruptImageException, QVDbFoundationException, "Corrupt Image Exception")
QV_IMPLEMENT_EXCEPTION(QVDbFoundationSessionUnavailableException, QVDbFoundationException,
                       "Session Unavailable Exception")
QV_IMPLEMENT_EXCEPTION(QVDbFoundationDataException, QVDbFoundationException, "Data Exception")
QV_IMPLEMENT_EXCEPTION(QVDbFoundationConstraintViolationException, QVDbFoundationException,
                       "Constraint Violation Exception")
QV_IMPLEMENT_EXCEPTION(QVChatClientException, QVException, "Chat Client exception")
QV_IMPLEMENT_EXCEPTION(QVChatClientInvalidSocketException, QVChatClientException, "Invalid socket")
QV_IMPLEMENT_EXCEPTION(QVChatClientInvalidChatClientHandlerException, QVChatClientException,
                       "Invalid chat client handler")

} // namespace QVFramework
