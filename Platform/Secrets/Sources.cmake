# The keyring: a secret store over the Secret Service (QtKeychain, plain-text fallback off), a Null
# store where there is no session bus, and the one place that chooses.
find_package(Qt6 6.4 REQUIRED COMPONENTS DBus)
find_package(Qt6Keychain REQUIRED)

list(APPEND platform_sources
    Secrets/NullSecretStore.cpp Secrets/NullSecretStore.h
    Secrets/QtKeychainSecretStore.cpp Secrets/QtKeychainSecretStore.h
    Secrets/SecretStore.cpp Secrets/SecretStore.h
)
list(APPEND platform_libraries
    Qt6::DBus
    qt6keychain
)
