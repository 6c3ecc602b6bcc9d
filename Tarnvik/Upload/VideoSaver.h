#pragma once

#include <QCoro/QCoroTask>
#include <QObject>
#include <QPointer>
#include <QUrl>

#include <memory>
#include <optional>

class QWindow;

namespace tarnvik::app {

// Keeps a copy of a recording where the user chooses, outside the recordings folder, and publishes
// where the last copy went. A copy never replaces a file that is already there. The copy is made on a
// worker thread; a running save holds the saver, so make it with create(). Main thread only.
class VideoSaver : public QObject, public std::enable_shared_from_this<VideoSaver> {
    Q_OBJECT
    Q_PROPERTY(bool isSaving READ isSaving NOTIFY isSavingChanged)

public:
    static std::shared_ptr<VideoSaver> create(QUrl fileUrl);

    const QUrl& fileUrl() const { return m_fileUrl; }
    // Where the last copy went; none until a copy has been made.
    const std::optional<QUrl>& savedFileUrl() const { return m_savedFileUrl; }
    // From the save dialog's opening (or copy()) until the copy has ended.
    bool isSaving() const { return m_isSaving; }

    // Asks for a place in the save dialog ("Save recording", the file's name filled in) over the window,
    // then copies the file there. Cancelling the dialog changes nothing. Nothing happens while a save
    // runs.
    Q_INVOKABLE void save(QWindow* over);
    // Copies the file to the destination. Success publishes savedFileUrl (again for each copy); a failure
    // is logged and told through saveFailed, and savedFileUrl stays as it was.
    QCoro::Task<> copy(QUrl destination);

signals:
    void savedFileUrlChanged(const std::optional<QUrl>& savedFileUrl);
    void isSavingChanged(bool isSaving);
    // Why a copy was not made, in words for the user.
    void saveFailed(const QString& message);

private:
    explicit VideoSaver(QUrl fileUrl) : m_fileUrl(std::move(fileUrl)) { }

    static QCoro::Task<> askAndCopy(std::shared_ptr<VideoSaver> self, QPointer<QWindow> over);
    static QCoro::Task<> savingCopy(std::shared_ptr<VideoSaver> self, QUrl destination);
    // The copy itself, publishing its outcome.
    static QCoro::Task<> copyFile(std::shared_ptr<VideoSaver> self, QUrl destination);
    void setIsSaving(bool isSaving);

    QUrl m_fileUrl;
    std::optional<QUrl> m_savedFileUrl;
    bool m_isSaving = false;
};

} // namespace tarnvik::app
