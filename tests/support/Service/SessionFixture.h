/*
 * Test fixtures that give a sample viewer, a sample channel and a signed-in session on the
 * loopback service. `sessionOn` joins the two samples with the service's grant token, OAuth
 * configuration and stage.
 */
#pragma once

#include "Api/Models/Channel.h"
#include "Api/Models/Viewer.h"
#include "Auth/ServiceSession.h"
#include "tests/support/Service/LoopbackTarnvikService.h"

#include <memory>

namespace tarnvik::testing {

inline api::Viewer sampleViewer()
{
    // The values match `defaultViewer()` in ServiceResponses.cpp, with the avatar absent.
    return {QStringLiteral("VXNlcjox"), QStringLiteral("analytics-1"), QStringLiteral("Ada Lovelace"),
        QStringLiteral("ada@acme.example"), std::nullopt, true};
}

inline api::Channel sampleChannel(const QString& subdomain = QStringLiteral("acme"))
{
    // Only the subdomain can vary. The id, name, missing description and the single "series"
    // capability match `defaultChannel()`.
    return {
        QStringLiteral("17"), QStringLiteral("Acme"), subdomain, std::nullopt, {QStringLiteral("series")}};
}

// A signed-in session on the loopback service, with a token it accepts.
inline std::shared_ptr<auth::ServiceSession> sessionOn(LoopbackTarnvikService& service)
{
    return std::make_shared<auth::ServiceSession>(sampleViewer(), sampleChannel(), service.grantToken(),
        service.oauthConfig(), service.stage(), QStringLiteral("Tarnvik Desktop/2.3 (41)"));
}

} // namespace tarnvik::testing
