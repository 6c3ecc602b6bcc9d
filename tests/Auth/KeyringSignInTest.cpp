// The whole sign-in as the program makes it, against the loopback service and the test environment's
// real keyring (gnome-keyring over the Secret Service): page, redirect, exchange, viewer, the session
// kept, resumed by new objects as after a restart, and signed out.
#include "Auth/KeychainSessionStore.h"
#include "Auth/ServiceAuthenticator.h"
#include "Auth/ServiceSession.h"
#include "Platform/Secrets/QtKeychainSecretStore.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RunTask.h"
#include "tests/support/Service/LoopbackTarnvikService.h"

#include <QDir>
#include <QDirIterator>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QUrlQuery>

#include <gtest/gtest.h>

using namespace tarnvik;
namespace support = tarnvik::testing;
using auth::KeychainSessionStore;
using auth::ServiceSession;

namespace {

const QString userAgent = QStringLiteral("Tarnvik Desktop/2.3 (41)");

class KeyringSignInTest : public ::testing::Test {
protected:
    KeyringSignInTest()
    {
        // The settings live in the test's home, where the scan below looks for the token.
        EXPECT_TRUE(QDir::home().mkpath(QStringLiteral(".config/Tarnvik")));
    }

    std::unique_ptr<KeychainSessionStore> makeStore() const
    {
        return std::make_unique<KeychainSessionStore>(
            std::make_shared<platform::QtKeychainSecretStore>(KeychainSessionStore::keychainService),
            m_settingsFile);
    }

    std::shared_ptr<ServiceSession> signIn()
    {
        auth::ServiceAuthenticator authenticator(m_service->stage(), userAgent, m_service->oauthConfig());
        QUrl page = authenticator.authorizationUrl();
        QUrlQuery query(page);
        query.addQueryItem(QStringLiteral("state"), QStringLiteral("state-1"));
        page.setQuery(query);
        const QUrl callback = support::runTask(support::LoopbackTarnvikService::visitSignInPage(page));
        return std::dynamic_pointer_cast<ServiceSession>(
            support::runTask(authenticator.authenticate(callback)));
    }

    std::shared_ptr<ServiceSession> resumeWith(KeychainSessionStore& store)
    {
        support::runTask(store.loadSavedToken());
        return std::dynamic_pointer_cast<ServiceSession>(
            store.resumeSavedSession(m_service->stage(), userAgent, m_service->oauthConfig()));
    }

    // Every file under the test's home and data folders that holds the text.
    static QStringList filesHolding(const QString& text)
    {
        QStringList holding;
        for (const QString& root :
            {QDir::homePath(), QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation),
                QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation)}) {
            QDirIterator files(root, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
            while (files.hasNext()) {
                QFile file(files.next());
                if (file.open(QIODevice::ReadOnly) && file.readAll().contains(text.toUtf8()))
                    holding.append(file.fileName());
            }
        }
        return holding;
    }

    const QString m_settingsFile =
        QDir::home().filePath(QStringLiteral(".config/Tarnvik/com.tarnvik.desktop.conf"));
    std::unique_ptr<support::LoopbackTarnvikService> m_service =
        std::make_unique<support::LoopbackTarnvikService>();
};

} // namespace

TEST_F(KeyringSignInTest, ASignInIsKeptInTheKeyringResumedAfterARestartAndSignedOut)
{
    const std::shared_ptr<ServiceSession> session = signIn();
    ASSERT_NE(session, nullptr);
    const auto store = makeStore();
    support::runTask(store->save(*session));
    const QString accessToken = session->oauthToken().accessToken;

    // Nothing of the token outside the keyring, which keeps it encrypted.
    EXPECT_EQ(filesHolding(accessToken), QStringList());
    EXPECT_EQ(filesHolding(session->oauthToken().refreshToken), QStringList());

    // A restart: new store, new session, the same sign-in, and it works.
    const auto restartedStore = makeStore();
    const std::shared_ptr<ServiceSession> resumed = resumeWith(*restartedStore);
    ASSERT_NE(resumed, nullptr);
    EXPECT_EQ(resumed->oauthToken(), session->oauthToken());
    EXPECT_EQ(resumed->viewer(), session->viewer());
    EXPECT_EQ(support::runTask(resumed->api().fetchViewer()).channel.subdomain, QStringLiteral("acme"));

    support::runTask(restartedStore->destroy(resumed));
    EXPECT_EQ(m_service->revokedAccessTokens(), QStringList {accessToken});
    EXPECT_EQ(resumeWith(*makeStore()), nullptr);
}

TEST_F(KeyringSignInTest, SigningOutWithTheServiceDownRemovesTheSignInFromThisComputer)
{
    const std::shared_ptr<ServiceSession> session = signIn();
    ASSERT_NE(session, nullptr);
    const auto store = makeStore();
    support::runTask(store->save(*session));
    m_service.reset();

    EXPECT_NO_THROW(support::runTask(store->destroy(session)));

    const auto restartedStore = makeStore();
    support::runTask(restartedStore->loadSavedToken());
    EXPECT_EQ(
        restartedStore->resumeSavedSession(session->stage(), userAgent, session->oauthConfig()), nullptr);
}
