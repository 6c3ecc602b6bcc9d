/*
 * Stores secrets in the keyring through QtKeychain under one service name. read, write and remove
 * each make a self-deleting job for the key, and run starts it, waits for its finished signal up
 * to answerTimeout, and turns the job's error into a SecretStoreError kind. removeAll goes over
 * the session D-Bus instead, through the Secret Service helper.
 */
#include "Platform/Secrets/QtKeychainSecretStore.h"

#include "Platform/Secrets/SecretServiceItems.h"

#include <QCoroSignal>
#include <QDBusConnection>
#include <qt6keychain/keychain.h>

namespace tarnvik::platform {

namespace {

// A job deletes itself once its finished signal has returned, also when the wait for it timed out and
// the keyring answers later; the caller resumes inside that signal, while the job still lives.
template <typename JobType>
JobType* keychainJob(const QString& service, const QString& key)
{
    auto* job = new JobType(service);
    job->setAutoDelete(true);
    // Never write a token into a plain settings file when no keyring answers.
    job->setInsecureFallback(false);
    job->setKey(key);
    return job;
}

} // namespace

QtKeychainSecretStore::QtKeychainSecretStore(QString service) : m_service(std::move(service))
{
}

QCoro::Task<> QtKeychainSecretStore::run(QKeychain::Job& job, QString what, bool missingIsFailure)
{
    // The flag is connected before start, so a job that finishes inside start is seen without
    // waiting for a signal already sent.
    bool finished = false;
    const QMetaObject::Connection connection =
        QObject::connect(&job, &QKeychain::Job::finished, &job, [&finished] { finished = true; });
    job.start();
    if (!finished)
        co_await qCoro(&job, &QKeychain::Job::finished, answerTimeout);
    // Disconnected because the lambda refers to a local of this frame, and a timed-out job can
    // still finish after the frame is gone.
    QObject::disconnect(connection);
    if (!finished)
        throw SecretStoreError(SecretStoreErrorKind::failed,
            QStringLiteral("The keyring did not answer within %1 seconds while %2.")
                .arg(answerTimeout.count())
                .arg(what));
    switch (job.error()) {
    case QKeychain::NoError:
        co_return;
    // remove passes false, so deleting an item that is not there succeeds; read and write pass
    // true.
    case QKeychain::EntryNotFound:
        if (!missingIsFailure)
            co_return;
        throw SecretStoreError(SecretStoreErrorKind::notFound,
            QStringLiteral("The keyring holds no item \u201c%1\u201d.").arg(job.key()));
    case QKeychain::NoBackendAvailable:
    // Both mean no keyring can be used, reported as unavailable rather than as a failure.
    case QKeychain::NotImplemented:
        throw SecretStoreError(SecretStoreErrorKind::unavailable,
            QStringLiteral("unavailable: no keyring (Secret Service) answers: %1").arg(job.errorString()));
    default:
        throw SecretStoreError(SecretStoreErrorKind::failed,
            QStringLiteral("The keyring failed while %1: %2").arg(what, job.errorString()));
    }
}

QCoro::Task<QByteArray> QtKeychainSecretStore::read(QString key)
{
    auto* job = keychainJob<QKeychain::ReadPasswordJob>(m_service, key);
    const QString what = QStringLiteral("reading \u201c%1\u201d").arg(key);
    co_await run(*job, what, true);
    co_return job->binaryData();
}

QCoro::Task<> QtKeychainSecretStore::write(QString key, QByteArray secret)
{
    auto* job = keychainJob<QKeychain::WritePasswordJob>(m_service, key);
    // The secret is stored as bytes, and read returns it the same way.
    job->setBinaryData(secret);
    const QString what = QStringLiteral("writing \u201c%1\u201d").arg(key);
    co_await run(*job, what, true);
}

QCoro::Task<> QtKeychainSecretStore::remove(QString key)
{
    auto* job = keychainJob<QKeychain::DeletePasswordJob>(m_service, key);
    const QString what = QStringLiteral("removing \u201c%1\u201d").arg(key);
    co_await run(*job, what, false);
}

QCoro::Task<> QtKeychainSecretStore::removeAll()
{
    // The helper is given the same timeout as single jobs.
    co_await secretservice::removeQtKeychainItems(QDBusConnection::sessionBus(), m_service, answerTimeout);
}

} // namespace tarnvik::platform
