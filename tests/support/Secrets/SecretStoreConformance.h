#pragma once

#include "Platform/Secrets/SecretStore.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>

namespace tarnvik::testing {

// One secret store as the conformance suite drives it.
struct SecretStoreFactory {
    const char* name;
    std::function<std::shared_ptr<platform::SecretStore>()> make;
};

inline void PrintTo(const SecretStoreFactory& factory, std::ostream* out)
{
    *out << factory.name;
}

// What every secret store promises, fake or real: instantiate with INSTANTIATE_TEST_SUITE_P over
// SecretStoreFactory values. Each test works on keys of its own, which it removes again. Some remove
// every item of their store, so each `make()` gives a store of its own: on a real keyring, under a
// service name that no other store uses.
class SecretStoreConformance : public ::testing::TestWithParam<SecretStoreFactory> {
protected:
    void SetUp() override { m_store = GetParam().make(); }

    std::shared_ptr<platform::SecretStore> m_store;
};

std::string secretStoreName(const ::testing::TestParamInfo<SecretStoreFactory>& info);

} // namespace tarnvik::testing
