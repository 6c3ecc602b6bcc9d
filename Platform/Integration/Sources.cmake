# The integration: the one place that chooses the platform's layers, as a Linux set and a Null set, once
# when the program starts.
find_package(Qt6 6.4 REQUIRED COMPONENTS DBus Widgets)
list(APPEND platform_sources
    ${CMAKE_CURRENT_LIST_DIR}/Integration.cpp
    ${CMAKE_CURRENT_LIST_DIR}/LinuxIntegration.cpp
    ${CMAKE_CURRENT_LIST_DIR}/NullIntegration.cpp
)
