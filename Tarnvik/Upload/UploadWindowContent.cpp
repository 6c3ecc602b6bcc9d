/*
 * Backs the upload view by watching the model's errorInfo and splitting it in two. A series-fetch
 * failure is kept as a property the view shows beside the series choice. Every other error only
 * raises alertRequested. The kind words come from the model's isGif, and both link actions do
 * nothing until the model has an uploaded video.
 */
#include "Tarnvik/Upload/UploadWindowContent.h"

#include "Tarnvik/AppServices/ExternalUrls.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace tarnvik::app {

UploadWindowContent::UploadWindowContent(std::shared_ptr<recorder::RecordingUploadViewModel> viewModel,
    std::shared_ptr<VideoSaver> saver, bool isRecording, platform::Workspace& workspace, AppProxy& proxy)
    : m_viewModel(std::move(viewModel)), m_saver(std::move(saver)), m_isRecording(isRecording),
      m_workspace(workspace), m_proxy(proxy)
{
    connect(m_viewModel.get(), &recorder::RecordingUploadViewModel::errorInfoChanged, this,
        &UploadWindowContent::routeErrorInfo);
    // Also runs once at construction, so an error the model already held before this object
    // existed is routed too.
    routeErrorInfo();
}

void UploadWindowContent::routeErrorInfo()
{
    const auto& errorInfo = m_viewModel->errorInfo();
    if (!errorInfo)
        return;
    if (errorInfo->title != recorder::RecordingUploadViewModel::seriesFetchErrorTitle) {
        emit alertRequested();
        return;
    }
    m_seriesFetchFailure = m_viewModel->errorMessage();
    emit seriesFetchFailureChanged(m_seriesFetchFailure);
    // Cleared only for the series failure; any other error stays set for the alert.
    m_viewModel->clearErrorInfo();
}

QString UploadWindowContent::kindWord() const
{
    return m_viewModel->isGif() ? QStringLiteral("GIF") : QStringLiteral("video");
}

QString UploadWindowContent::capitalizedKindWord() const
{
    // Lowered first so "GIF" becomes "Gif" and "video" becomes "Video".
    const QString word = kindWord().toLower();
    return word.left(1).toUpper() + word.mid(1);
}

void UploadWindowContent::copyLink() const
{
    if (!m_viewModel->hasUploadedVideo())
        return;
    auto* data = new QMimeData;
    data->setUrls({m_viewModel->uploadedVideoUrl()});
    data->setText(m_viewModel->uploadedVideoLink());
    QGuiApplication::clipboard()->setMimeData(data);
}

void UploadWindowContent::openVideoLink() const
{
    if (m_viewModel->hasUploadedVideo())
        openExternalUrl(m_workspace, m_proxy, m_viewModel->uploadedVideoUrl());
}

} // namespace tarnvik::app
