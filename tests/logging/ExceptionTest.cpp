/*
 * Drives the exception classes through base pointers and direct objects to pin down three things:
 * the fixed name each type reports, the way message, display text and code are put together, and
 * the independence of copies from their source. The first test walks a table of types, while the
 * other two build exceptions by hand. No state is shared between the tests, so they can run in any
 * order.
 */
#include "QVFramework/logging/QVException.h"

#include <gtest/gtest.h>

#include <memory>

using namespace QVFramework;

TEST(QVExceptionTest, NamesAndHierarchy)
{
    struct Row
    {
        std::unique_ptr<QVException> e;
        const char* name;
    };
    // Each exception is made without a message, so what() has nothing else to report and falls
    // back to the name.
    Row rows[] = {
        {std::make_unique<QVException>(), "Exception"},
        {std::make_unique<QVLoggerException>(), "Logger exception"},
        {std::make_unique<QVLoggerFormatStringException>(), "Format string error"},
        {std::make_unique<QVLoggerOpenFileException>(), "Open log file exception"},
        {std::make_unique<QVDbFoundationException>(), "DbFoundation Exception"},
        {std::make_unique<QVDbFoundationPathInvalidException>(), "Invalid source or destination path"},
        {std::make_unique<QVDbFoundationNotInitializedException>(), "Database Not Initialize Exception"},
        {std::make_unique<QVDbFoundationAuthorizationDeniedException>(), "Authorization Denied Exception"},
        {std::make_unique<QVDbFoundationCantOpenFileException>(), "Open Database File Exception"},
        {std::make_unique<QVDbFoundationCorruptImageException>(), "Corrupt Image Exception"},
        {std::make_unique<QVDbFoundationSessionUnavailableException>(), "Session Unavailable Exception"},
        {std::make_unique<QVDbFoundationDataException>(), "Data Exception"},
        {std::make_unique<QVDbFoundationConstraintViolationException>(), "Constraint Violation Exception"},
        {std::make_unique<QVChatClientException>(), "Chat Client exception"},
        {std::make_unique<QVChatClientInvalidSocketException>(), "Invalid socket"},
        {std::make_unique<QVChatClientInvalidChatClientHandlerException>(), "Invalid chat client handler"},
    };
    for (auto& r : rows)
    {
        EXPECT_STREQ(r.e->name(), r.name);
        EXPECT_STREQ(r.e->what(), r.name);
        // The caller owns what clone() returns. Going through the base pointer matters: a copy
        // sliced to QVException would report "Exception" for the later rows.
        std::unique_ptr<QVException> c(r.e->clone());
        EXPECT_STREQ(c->name(), r.name);
        EXPECT_STREQ(c->className(), r.e->className());
    }
    // EXPECT_THROW also accepts derived types, so this shows that a handler for the family's base
    // class catches a rethrown member.
    EXPECT_THROW(QVDbFoundationDataException("x").rethrow(), QVDbFoundationException);
    EXPECT_THROW(QVChatClientInvalidSocketException("x").rethrow(), QVChatClientException);
}

TEST(QVExceptionTest, MessagesAndDisplayText)
{
    EXPECT_EQ(QVDbFoundationDataException().displayText(), "Data Exception");
    EXPECT_EQ(QVDbFoundationDataException("m").displayText(), "Data Exception: m");
    // The two parts are joined with ": ", and an empty second part adds no separator.
    EXPECT_EQ(QVException("a", "b", 0).message(), "a: b");
    EXPECT_EQ(QVException("a", "", 0).message(), "a");
    QVException e;
    // Extending an empty message sets it, without a leading ": ".
    e.extendedMessage("x");
    EXPECT_EQ(e.message(), "x");
    QVException m("m");
    m.extendedMessage("x");
    EXPECT_EQ(m.message(), "m: x");
    // An empty extension changes nothing, so the text stays "m: x".
    m.extendedMessage("");
    EXPECT_EQ(m.message(), "m: x");
    EXPECT_EQ(QVDbFoundationPathInvalidException("p", 42).code(), 42);
}

TEST(QVExceptionTest, NestedIsDeepCopied)
{
    std::unique_ptr<QVException> clone;
    {
        // Both originals die at the end of this block, so a clone that merely shared the nested
        // pointer would dangle in the checks below.
        QVDbFoundationDataException inner("inner");
        QVDbFoundationException outer("outer", inner, 3);
        clone.reset(outer.clone());
        QVDbFoundationException assigned("other");
        assigned = outer;
        assigned = assigned; // self-assignment changes nothing
        ASSERT_NE(assigned.nested(), nullptr);
        // Different addresses mean that each exception holds a nested copy of its own.
        EXPECT_NE(assigned.nested(), outer.nested());
    }
    ASSERT_NE(clone->nested(), nullptr);
    EXPECT_EQ(clone->nested()->message(), "inner");
    EXPECT_STREQ(clone->nested()->name(), "Data Exception");
    EXPECT_EQ(clone->code(), 3);
}
