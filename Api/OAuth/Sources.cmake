# OAuth with PKCE: the client settings, the sign-in page, code exchange, refresh and revocation, the
# token, and the token provider that refreshes it once for all requests that wait.
find_package(Qt6 6.4 REQUIRED COMPONENTS Network)
find_package(QCoro6 REQUIRED COMPONENTS Network)

list(APPEND api_sources
    OAuth/FormBody.cpp OAuth/FormBody.h
    OAuth/OAuthClient.cpp OAuth/OAuthClient.h
    OAuth/OAuthClientError.h
    OAuth/OAuthCodeVerifier.cpp OAuth/OAuthCodeVerifier.h
    OAuth/OAuthConfig.cpp OAuth/OAuthConfig.h
    OAuth/OAuthToken.cpp OAuth/OAuthToken.h
    OAuth/TokenProvider.cpp OAuth/TokenProvider.h
)
list(APPEND api_libraries
    Qt6::Network
    QCoro6::Network
)
