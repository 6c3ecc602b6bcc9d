#include "Api/Digest/ChecksumGenerator.h"

#include "Api/Digest/ChecksumError.h"
#include "tests/support/RunTask.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;
using api::Checksum;
using api::ChecksumError;
using api::ChecksumGenerator;

namespace {

// A file of `size` bytes, byte i holding i mod 251, so that no two reads of a stream look alike.
QUrl patternFile(const QTemporaryDir& folder, qint64 size)
{
    QByteArray bytes(size, Qt::Uninitialized);
    for (qint64 i = 0; i < size; ++i)
        bytes[i] = char(i % 251);
    const QString path = folder.filePath(QStringLiteral("recording-%1.mp4").arg(size));
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
    return QUrl::fromLocalFile(path);
}

struct ChecksumCase {
    qint64 size;
    Checksum expected;
};

// Sizes of 1024·k + r bytes, and one past the generator's own read size; digests from md5sum.
const ChecksumCase checksumCases[] = {
    {0, {0, "d41d8cd98f00b204e9800998ecf8427e", "1B2M2Y8AsgTpgAmY7PhCfg=="}},
    {1024, {1024, "9ee0a0e0c0bc0f1ff29d663d1fdf0743", "nuCg4MC8Dx/ynWY9H98HQw=="}},
    {1025, {1025, "3f3789452b88cb32b8cbfbafe715e29a", "PzeJRSuIyzK4y/uv5xXimg=="}},
    {3 * 1024 + 7, {3079, "e0e59dd92da032ac2fb586e0474a94f2", "4OWd2S2gMqwvtYbgR0qU8g=="}},
    {(1 << 20) + 3, {1048579, "2c46272cdfd54a611e6cfd612805b2be", "LEYnLN/VSmEebP1hKAWyvg=="}},
};

class ChecksumGeneratorTest : public ::testing::TestWithParam<ChecksumCase> {
protected:
    QTemporaryDir m_folder;
};

std::optional<api::ChecksumErrorKind> failureOf(const QUrl& fileUrl)
{
    ChecksumGenerator generator(fileUrl);
    try {
        support::runTask(generator.compute());
    } catch (const ChecksumError& error) {
        EXPECT_FALSE(error.message().isEmpty());
        return error.kind();
    }
    return std::nullopt;
}

} // namespace

TEST_P(ChecksumGeneratorTest, ReadsTheWholeFileIntoSizeAndDigest)
{
    ChecksumGenerator generator(patternFile(m_folder, GetParam().size));

    EXPECT_EQ(support::runTask(generator.compute()), GetParam().expected);
    // A second computation reads the file anew.
    EXPECT_EQ(support::runTask(generator.compute()), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(Sizes, ChecksumGeneratorTest, ::testing::ValuesIn(checksumCases),
    [](const ::testing::TestParamInfo<ChecksumCase>& info) {
        return "bytes" + std::to_string(info.param.size);
    });

TEST(ChecksumGeneratorFailureTest, AFileThatCannotBeOpenedFailsBeforeReading)
{
    QTemporaryDir folder;
    EXPECT_EQ(failureOf(QUrl::fromLocalFile(folder.filePath(QStringLiteral("missing.mp4")))),
        api::ChecksumErrorKind::invalidStream);
    EXPECT_EQ(failureOf(QUrl(QStringLiteral("https://acme.tarnvik.com/videos/1.mp4"))),
        api::ChecksumErrorKind::invalidStream);
}

TEST(ChecksumGeneratorFailureTest, AReadThatFailsHalfWayIsAStreamReadError)
{
    // The process's own memory opens, but reading its unmapped first page fails.
    EXPECT_EQ(
        failureOf(QUrl::fromLocalFile(QStringLiteral("/proc/self/mem"))), api::ChecksumErrorKind::streamRead);
}
