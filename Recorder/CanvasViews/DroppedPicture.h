#pragma once

#include <QCoro/QCoroTask>
#include <QString>
#include <QUrl>

namespace tarnvik::recorder {

// Why a file cannot go on a slide as a picture, in words for the user; empty when it can. Pictures
// are what Qt's image readers on this machine can decode. HEIC and HEIF photos (the format phones
// take) are named as such: Debian's Qt has no reader for them. Reads the file's first bytes.
QString unreadablePictureReason(const QString& path);

// Checks the dropped file on the application's thread pool and throws util::Error with the reason
// when it holds no picture this program can show, so that nothing is put on the slide for it.
QCoro::Task<> checkDroppedPicture(QUrl file);

} // namespace tarnvik::recorder
