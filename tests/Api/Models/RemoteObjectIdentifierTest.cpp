// How a remote object is named: by identifier or by address.
#include "Api/Models/RemoteObjectIdentifier.h"

#include "tests/support/QtPrinters.h"

#include <gtest/gtest.h>

using namespace tarnvik::api;

// An identifier made by fromId keeps its text as an id even when that text is an address, so url()
// is empty. One made by fromUrl has no id. The same address reached by the two routes therefore
// compares unequal, while two made by fromUrl are equal and hash alike.
TEST(RemoteObjectIdentifierTest, KeepsIdentifiersAndAddressesApart)
{
    const QUrl address(QStringLiteral("https://acme.tarnvik.example/videos/7"));
    const RemoteObjectIdentifier byId = RemoteObjectIdentifier::fromId(address.toString());
    const RemoteObjectIdentifier byUrl = RemoteObjectIdentifier::fromUrl(address);
    EXPECT_EQ(byId.url(), std::nullopt);
    ASSERT_NE(byId.id(), nullptr);
    EXPECT_EQ(*byId.id(), address.toString());
    EXPECT_EQ(byUrl.url(), address);
    EXPECT_EQ(byUrl.id(), nullptr);
    EXPECT_NE(byId, byUrl);
    EXPECT_EQ(byUrl, RemoteObjectIdentifier::fromUrl(address));
    EXPECT_EQ(qHash(byUrl, 6), qHash(RemoteObjectIdentifier::fromUrl(address), 6));
    EXPECT_EQ(Success(), Success());
}
