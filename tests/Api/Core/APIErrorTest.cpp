// The service client's error: what it tells the user and when two errors are the same.
#include "Api/Core/APIError.h"

#include <gtest/gtest.h>

using namespace tarnvik::api;

// Equality needs the same factory case and the same payload. The same message under graphQL and
// under other differs, two cases without payload differ, and serverError compares its code as well
// as its text, so 7 and 8 with "Busy" are not equal.
TEST(APIErrorTest, ComparesByCaseAndPayload)
{
    EXPECT_EQ(
        APIError::graphQL(QStringLiteral("Not allowed")), APIError::graphQL(QStringLiteral("Not allowed")));
    EXPECT_FALSE(
        APIError::graphQL(QStringLiteral("Not allowed")) == APIError::other(QStringLiteral("Not allowed")));
    EXPECT_FALSE(APIError::networkError() == APIError::cancelled());
    EXPECT_EQ(
        APIError::serverError(7, QStringLiteral("Busy")), APIError::serverError(7, QStringLiteral("Busy")));
    EXPECT_FALSE(
        APIError::serverError(7, QStringLiteral("Busy")) == APIError::serverError(8, QStringLiteral("Busy")));
}

// errorDescription gives fixed wording for invalidResponse and the server's own message for
// serverError, and what() returns that same text as a C string.
TEST(APIErrorTest, DescribesItselfInWordsForTheUser)
{
    const APIError invalid = APIError::invalidResponse();
    EXPECT_EQ(invalid.kind(), APIErrorKind::invalidResponse);
    EXPECT_EQ(invalid.errorDescription(), QStringLiteral("Couldn't parse response from server."));
    EXPECT_STREQ(invalid.what(), "Couldn't parse response from server.");
    const APIError server = APIError::serverError(42, QStringLiteral("The channel is read-only"));
    EXPECT_EQ(server.errorDescription(), QStringLiteral("The channel is read-only"));
    EXPECT_EQ(server.serverCode(), 42);
}
