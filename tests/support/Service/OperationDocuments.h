#pragma once

#include <QMap>
#include <QString>

namespace tarnvik::testing {

// The request document of every operation the API client sends, by operation name: what the service
// compares a request's "query" with, as the real one knows its documents.
QMap<QString, QString> operationDocuments();

} // namespace tarnvik::testing
