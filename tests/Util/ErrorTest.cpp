/*
 * Tests util::Error and KindedError, which carries an enum kind alongside its message. Also tests
 * the describe helpers, which turn any exception into text, including a thrown value that is not
 * an exception.
 */
#include "Util/Error.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>
#include <stdexcept>

using namespace tarnvik;

namespace {

enum class UploadErrorKind { missingFile = 1, refused };
using UploadError = util::KindedError<UploadErrorKind>;

} // namespace

TEST(ErrorTest, CarriesItsKindAndReadableMessage)
{
    try {
        // The message holds non-ASCII text, and what() must return the same characters, so it is
        // kept as UTF-8.
        throw UploadError(UploadErrorKind::refused, QStringLiteral("Upload refused: größer als 2 GB"));
    } catch (const util::Error& error) {
        EXPECT_EQ(error.message(), QStringLiteral("Upload refused: größer als 2 GB"));
        EXPECT_STREQ(error.what(), "Upload refused: größer als 2 GB");
        // When caught as the base type, the kind is reached by casting back to the kinded type.
        ASSERT_NE(dynamic_cast<const UploadError*>(&error), nullptr);
        EXPECT_EQ(static_cast<const UploadError&>(error).kind(), UploadErrorKind::refused);
    }
}

TEST(ErrorTest, DescribesAnyException)
{
    EXPECT_EQ(util::describe(util::Error(QStringLiteral("ours"))), QStringLiteral("ours"));
    EXPECT_EQ(util::describe(std::runtime_error("theirs")), QStringLiteral("theirs"));

    const auto describeThrown = [](auto thrower) {
        try {
            thrower();
        } catch (...) {
            return util::describeCurrentException();
        }
        return QString();
    };
    EXPECT_EQ(describeThrown([] { throw util::Error(QStringLiteral("ours")); }), QStringLiteral("ours"));
    // A thrown int is not an exception type, so only the fallback description is available.
    EXPECT_EQ(describeThrown([] { throw 42; }), QStringLiteral("unknown exception"));
}
