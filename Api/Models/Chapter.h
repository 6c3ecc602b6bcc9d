#pragma once

#include <QString>
#include <QUrl>

namespace tarnvik::api::graphql {
class ChapterFragment;
}

namespace tarnvik::api {

// A named mark on a video's timeline.
struct Chapter {
    QString id;
    QString title;
    qint64 time = 0; // where the chapter begins, in milliseconds from the video's start
    QUrl url;

    static Chapter fromFragment(const graphql::ChapterFragment& fragment);

    // `time` in seconds: 90500 is 90.5.
    double timeInterval() const { return double(time) / 1000.0; }

    friend bool operator==(const Chapter&, const Chapter&) = default;
};

size_t qHash(const Chapter& chapter, size_t seed = 0);

} // namespace tarnvik::api
