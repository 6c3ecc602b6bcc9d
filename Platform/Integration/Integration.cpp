/*
 * Holds the program's one integration in a function-local static guarded by a mutex. integration()
 * makes it from TARNVIK_PLATFORM at its first call unless installIntegration() put one there
 * before, and installIntegration() refuses once one is in place. makeIntegration() maps a set's
 * name to its class.
 */
#include "Platform/Integration/Integration.h"

#include "Platform/Integration/LinuxIntegration.h"
#include "Platform/Integration/NullIntegration.h"

#include <mutex>

namespace tarnvik::platform {

namespace {

struct Chosen {
    std::mutex mutex;
    std::unique_ptr<Integration> integration;
};

Chosen& chosen()
{
    static Chosen chosen;
    return chosen;
}

} // namespace

Integration::~Integration() = default;

std::unique_ptr<Integration> makeIntegration(const QString& name)
{
    if (name == LinuxIntegration::setName)
        return std::make_unique<LinuxIntegration>();
    if (name == NullIntegration::setName)
        return std::make_unique<NullIntegration>();
    throw IntegrationError(IntegrationErrorKind::unknownSet,
        QStringLiteral("%1=%2 names no platform; it can be \"%3\" or \"%4\"")
            .arg(QString::fromLatin1(integrationVariable), name, LinuxIntegration::setName,
                NullIntegration::setName));
}

std::unique_ptr<Integration> integrationFromEnvironment()
{
    const QString name = qEnvironmentVariable(integrationVariable);
    // An unset or empty variable means the Linux set; any other unknown name throws from
    // makeIntegration().
    return makeIntegration(name.isEmpty() ? LinuxIntegration::setName : name);
}

Integration& integration()
{
    Chosen& program = chosen();
    const std::lock_guard lock(program.mutex);
    // Made under the lock, so threads calling at once share one set; a throw leaves none chosen
    // and the next call tries again.
    if (!program.integration)
        program.integration = integrationFromEnvironment();
    return *program.integration;
}

void installIntegration(std::unique_ptr<Integration> integration)
{
    Chosen& program = chosen();
    const std::lock_guard lock(program.mutex);
    if (program.integration)
        throw IntegrationError(IntegrationErrorKind::alreadyChosen,
            QStringLiteral("the %1 platform is in use already").arg(program.integration->name()));
    program.integration = std::move(integration);
}

} // namespace tarnvik::platform
