/*
 * Works on QGuiApplication's clipboard. writeData gives the clipboard a new QMimeData holding one
 * format, which it takes ownership of in place of its old contents. readData returns the bytes of
 * one format.
 */
#include "UICore/Pasteboard.h"

#include <QClipboard>
#include <QGuiApplication>
#include <QMimeData>

namespace tarnvik::uicore {

std::optional<QByteArray> Pasteboard::readData(const QString& type)
{
    const QMimeData* data = QGuiApplication::clipboard()->mimeData();
    if (!data || !data->hasFormat(type))
        return std::nullopt;
    return data->data(type);
}

void Pasteboard::writeData(const QByteArray& data, const QString& type)
{
    auto* mime = new QMimeData;
    mime->setData(type, data);
    QGuiApplication::clipboard()->setMimeData(mime);
}

void Pasteboard::clear()
{
    QGuiApplication::clipboard()->clear();
}

} // namespace tarnvik::uicore
