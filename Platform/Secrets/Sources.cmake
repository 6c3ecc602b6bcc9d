# The keyring: a secret store over the Secret Service (QtKeychain, plain-text fallback off), and a Null
# store for where there is no session bus.
find_package(Qt6 6.4 REQUIRED COMPONENTS DBus)
find_package(QCoro6 REQUIRED COMPONENTS DBus)
find_package(Qt6Keychain REQUIRED)

list(APPEND platform_sources
    Secrets/NullSecretStore.cpp Secrets/NullSecretStore.h
    Secrets/QtKeychainSecretStore.cpp Secrets/QtKeychainSecretStore.h
    Secrets/SecretServiceItems.cpp Secrets/SecretServiceItems.h
    Secrets/SecretStore.cpp Secrets/SecretStore.h
)
list(APPEND platform_libraries
    Qt6::DBus
    QCoro6::DBus
    qt6keychain
)
