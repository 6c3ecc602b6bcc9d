// Every operation of the client in one table: the operation it sends, its variables, and what the canned
// answer, a payload with errors, a missing payload or object, and an answer without a required field give.
// One loopback service and one client serve the whole table.
#include "tests/Api/Client/OperationCases.h"
#include "tests/Api/Client/SharedClient.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/TestData.h"

#include <QJsonArray>
#include <QJsonDocument>

#include <gtest/gtest.h>

using namespace tarnvik;
using apitest::OperationCase;
namespace support = tarnvik::testing;

namespace {

// outcome, lastBody and answerEdited all go through the static client and service that
// SharedClientTest shares across every row of both suites.
class OperationTableTest : public apitest::SharedClientTest<OperationCase> {
protected:
    static QString outcome(const OperationCase& row) { return apitest::outcome(*s_client, row.call); }

    // The body of the last request of the operation.
    static QJsonObject lastBody(const char* operationName)
    {
        // With no request for the operation, the result is an empty object, so the operationName
        // check fails instead of constLast() being called on an empty list.
        const auto requests = s_service->operationRequests(QLatin1StringView(operationName));
        return requests.isEmpty() ? QJsonObject()
                                  : QJsonDocument::fromJson(requests.constLast().body).object();
    }

    // This wraps one path-to-replacement edit, applied to the answers for the row's operation.
    static void answerEdited(const OperationCase& row, const QString& path, const QJsonValue& replacement)
    {
        SharedClientTest::answerEdited(QLatin1StringView(row.operationName), {{path, replacement}});
    }
};

QJsonArray twoPayloadErrors()
{
    QJsonArray errors;
    for (const char* message : {"Name is taken", "Name is too short"}) {
        // Each error carries __typename, message and path. The two messages are the ones
        // createTag's withErrors joins into "graphQL: Name is taken\nName is too short".
        errors.append(QJsonObject {{QStringLiteral("__typename"), QStringLiteral("ValidationError")},
            {QStringLiteral("message"), QLatin1StringView(message)},
            {QStringLiteral("path"), QJsonArray({QStringLiteral("name")})}});
    }
    return errors;
}

QByteArray compact(const QJsonObject& object)
{
    // QJsonObject keeps its keys sorted, so compact text compares the variables regardless of the
    // key order written in the table.
    return QJsonDocument(object).toJson(QJsonDocument::Compact);
}

std::string caseName(const ::testing::TestParamInfo<OperationCase>& info)
{
    // The row's name becomes the parameter suffix, so names must be unique and valid in a gtest
    // test name.
    return info.param.name;
}

} // namespace

TEST_P(OperationTableTest, SendsItsOperationAndGivesWhatEachAnswerHolds)
{
    const OperationCase& row = GetParam();

    // The canned answer is checked first, before any edit is made.
    EXPECT_EQ(outcome(row), row.value);
    const QJsonObject body = lastBody(row.operationName);
    EXPECT_EQ(body.value(u"operationName").toString(), QLatin1StringView(row.operationName));
    if (row.variables)
        EXPECT_EQ(compact(body.value(u"variables").toObject()),
            compact(support::parseJsonOrFail(row.variables).object()));
    else
        EXPECT_FALSE(body.contains(u"variables"));

    if (row.payloadPath) {
        // The errors are placed in the payload's errors field; queries have no payloadPath and
        // skip this step.
        answerEdited(row, QLatin1StringView(row.payloadPath) + QStringLiteral(".errors"), twoPayloadErrors());
        EXPECT_EQ(outcome(row), row.withErrors) << "with payload errors";
    }
    // A Null replacement keeps the key but empties the payload or object.
    answerEdited(row, QLatin1StringView(row.absentPath), QJsonValue::Null);
    EXPECT_EQ(outcome(row), row.withoutObject) << "with null at " << row.absentPath;
    // Undefined removes the field entirely, and every row must then give invalidResponse.
    answerEdited(row, QLatin1StringView(row.requiredPath), QJsonValue::Undefined);
    EXPECT_EQ(outcome(row), QStringLiteral("invalidResponse")) << "without " << row.requiredPath;
}

// Both suites run the same test body; only the table each one reads differs.
INSTANTIATE_TEST_SUITE_P(
    Mutations, OperationTableTest, ::testing::ValuesIn(apitest::mutationCases()), caseName);
INSTANTIATE_TEST_SUITE_P(Queries, OperationTableTest, ::testing::ValuesIn(apitest::queryCases()), caseName);
