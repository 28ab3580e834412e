/*
 * Declares an exception family with logger, database and chat client branches under one base, so a
 * handler can catch a single class, a branch or the whole family. The derived classes add no
 * fields, only their type and overrides. Handlers should catch by reference, because catching a
 * base by value cuts off the derived type and with it the right name(), clone() and rethrow().
 */
#pragma once
#include <exception>
#include <string>

namespace QVFramework {

// Base of the exception family: a message, an optional owned nested exception and a code.
class QVException : public std::exception
{
public:
    // Explicit, so a plain number does not turn into an exception by itself.
    explicit QVException(int code = 0);
    QVException(const std::string& msg, int code = 0);
    QVException(const std::string& msg, const std::string& arg, int code = 0);
    // Stores a clone of nested, not a reference to the caller's object.
    QVException(const std::string& msg, const QVException& nested, int code = 0);
    QVException(const QVException& other);
    ~QVException() noexcept override;
    QVException& operator=(const QVException& other);

    // Returns name(); use displayText() where the message is wanted too.
    const char* what() const noexcept override;
    virtual const char* name() const noexcept;
    virtual const char* className() const noexcept;
    // Returns a new object that the caller must delete. A derived class without this override
    // would be copied as its base, losing its type when nested.
    virtual QVException* clone() const;
    // Throws a copy of this object with its own type, which lets a stored exception be raised
    // again through a base pointer.
    virtual void rethrow() const;

    const std::string& message() const { return m_msg; }
    // Null when there is none. The object belongs to this exception, so the pointer must not be
    // deleted or kept beyond its destruction or reassignment.
    const QVException* nested() const { return m_pNested; }
    int code() const { return m_code; }
    std::string displayText() const;
    // Appends to the message, for instance to add context before the exception is passed on; an
    // empty arg changes nothing.
    void extendedMessage(const std::string& arg);

protected:
    // Replaces the whole message, unlike extendedMessage(), and is open to derived classes only.
    void message(const std::string& msg) { m_msg = msg; }

private:
    std::string m_msg;
    // Owned; null or a clone that no other exception points to.
    QVException* m_pNested;
    int m_code;
};

// Declares one member of the family with the five constructors and the overrides.
#define QV_DECLARE_EXCEPTION(CLS, BASE)                                                      \
    class CLS : public BASE                                                                  \
    {                                                                                        \
    public:                                                                                  \
        explicit CLS(int code = 0);                                                          \
        CLS(const std::string& msg, int code = 0);                                           \
        CLS(const std::string& msg, const std::string& arg, int code = 0);                   \
        CLS(const std::string& msg, const ::QVFramework::QVException& nested, int code = 0); \
        CLS(const CLS& other);                                                               \
        ~CLS() noexcept override;                                                            \
        CLS& operator=(const CLS& other);                                                    \
        const char* name() const noexcept override;                                          \
        const char* className() const noexcept override;                                     \
        ::QVFramework::QVException* clone() const override;                                  \
        void rethrow() const override;                                                       \
    };

// A base must be declared above the classes that derive from it. A new entry also needs its
// QV_IMPLEMENT_EXCEPTION line, which defines the members declared here.
QV_DECLARE_EXCEPTION(QVLoggerException, QVException)
QV_DECLARE_EXCEPTION(QVLoggerFormatStringException, QVLoggerException)
QV_DECLARE_EXCEPTION(QVLoggerOpenFileException, QVLoggerException)
QV_DECLARE_EXCEPTION(QVDbFoundationException, QVException)
QV_DECLARE_EXCEPTION(QVDbFoundationPathInvalidException, QVDbFoundationException)
QV_DECLARE_EXCEPTION(QVDbFoundationNotInitializedException, QVDbFoundationException)
QV_DECLARE_EXCEPTION(QVDbFoundationAuthorizationDeniedException, QVDbFoundationException)
QV_DECLARE_EXCEPTION(QVDbFoundationCantOpenFileException, QVDbFoundationException)
QV_DECLARE_EXCEPTION(QVDbFoundationCorruptImageException, QVDbFoundationException)
QV_DECLARE_EXCEPTION(QVDbFoundationSessionUnavailableException, QVDbFoundationException)
QV_DECLARE_EXCEPTION(QVDbFoundationDataException, QVDbFoundationException)
QV_DECLARE_EXCEPTION(QVDbFoundationConstraintViolationException, QVDbFoundationException)
QV_DECLARE_EXCEPTION(QVChatClientException, QVException)
QV_DECLARE_EXCEPTION(QVChatClientInvalidSocketException, QVChatClientException)
QV_DECLARE_EXCEPTION(QVChatClientInvalidChatClientHandlerException, QVChatClientException)

} // namespace QVFramework
