#pragma once

#include "Api/Core/ConversionError.h"
#include "Api/GraphQL/ResponseChecker.h"
#include "tests/Api/TestData.h"

#include <QJsonObject>

#include <gtest/gtest.h>

// The model tests build the generated views their conversions take from JSON in the shapes the service
// sends (files in tests/Api/data/models/ or texts in the test).
namespace tarnvik::apitest {

// The fragment over the object after the response checker has tested it against the fragment's field
// lists, as the GraphQL client tests every response: a fixture that drifts from the document fails.
template <typename Fragment>
Fragment checkedFragment(const QJsonObject& object)
{
    static const api::ResponseChecker checker(&Fragment::fieldList);
    return Fragment(checker.check(object, std::nullopt));
}

template <typename Fragment>
Fragment checkedFragment(const char* json)
{
    return checkedFragment<Fragment>(jsonObject(json));
}

// The fragment over a map the response checker would refuse (a required field missing, keys the
// fragment does not select): what a conversion must survive or refuse by itself.
template <typename Fragment>
Fragment uncheckedFragment(const QJsonObject& object)
{
    return Fragment(api::ResponseMap(object));
}

// Objects in the shapes the service sends, from the recorded answers and tests/Api/data/models/; the
// response checker keeps what a fragment selects, so one object serves every fragment of its type.
QJsonObject listedVideoJson(); // the video of the recorded CreateVideo answer
QJsonObject seriesJson(); // the first series of the recorded AllSeries answer
QJsonObject commentThreadJson(); // a comment opening a thread, with two replies
QJsonObject highlightJson();
QJsonObject collectionJson(); // a collection opened, with a page of child collections and a page of videos
QJsonObject collectionItemJson(); // a collection as listed: the first of those child collections
QJsonObject userJson(); // Ann, a user with an e-mail address
// A tagging by Ann of the listed video, on the taggable given (null when it is on the video itself).
QJsonObject taggingJson(const QJsonValue& taggable);

// The conversion error that `convert` throws; fails the test when it throws none.
template <typename Convert>
api::ConversionError conversionFailure(Convert&& convert)
{
    try {
        (void)convert();
    } catch (const api::ConversionError& error) {
        return error;
    }
    ADD_FAILURE() << "the conversion must fail";
    return api::ConversionError(api::ConversionErrorKind::missingField, QString(), QString());
}

} // namespace tarnvik::apitest
