#pragma once

#include <QIcon>
#include <QString>
#include <QStringList>
#include <QUrl>

// The UI kit's named pictures.
// clang-format off
#define TARNVIK_NAMED_IMAGES(X)                                                                                   \
    X(arrowCircular) X(arrowDown) X(arrowUp) X(attachmentAirtable) X(attachmentCodaDoc) X(attachmentFigma)        \
    X(attachmentGitHub) X(attachmentGoogleDoc) X(attachmentGoogleDrive) X(attachmentGoogleForms)                  \
    X(attachmentGoogleSheet) X(attachmentGoogleSlides) X(attachmentNotionDoc) X(attachmentZoom) X(bell)           \
    X(bellCrossedOut) X(bellFilled) X(blankSlateAllDone) X(canvasRecord) X(canvasRecordStop) X(chapterAdd)        \
    X(chapters) X(checkmark) X(chevronDown) X(chevronLeft) X(chevronRight) X(close) X(collection) X(collectionAdd) \
    X(comment) X(commentAdd) X(commentAddInline) X(commentInline) X(gear) X(hashtag) X(heart) X(heartBroken)      \
    X(heartFilled) X(highlight) X(highlighter) X(link) X(lock) X(loginBackground) X(loginLogoFull) X(mention)     \
    X(people) X(queueAdd) X(queueAdded) X(queuePlay) X(queueRemove) X(tabMe) X(tabNotifications) X(tabQueue)      \
    X(tabRecord) X(tabSearch) X(tag) X(video) X(videoAdd) X(videoLibrary) X(videoShare) X(icon)                   \
    X(keywordSubscription) X(playCircled) X(record)
// clang-format on

namespace tarnvik::uicore {

// One function per named picture, looked up at every call. A name missing from the resources is a
// packaging fault and stops the program.
struct Images {
#define TARNVIK_DECLARE_IMAGE(name) static QIcon name();
    TARNVIK_NAMED_IMAGES(TARNVIK_DECLARE_IMAGE)
#undef TARNVIK_DECLARE_IMAGE

    static QStringList propertyNames();

    // "loginBackground" is "LoginBackground"; "icon", "playCircled" and "record" keep their names and
    // "keywordSubscription" is "keyword-subscription".
    static QString assetName(QStringView propertyName);

    // The picture's resource, for QML ("qrc:/…") and for QIcon (":/…").
    static QUrl url(const QString& assetName);
    static QString resourcePath(const QString& assetName);
    static QIcon named(const QString& assetName);
};

// Symbol images by their system names ("mic.fill", "checkmark"), drawn in black so that views can
// tint them; nothing when the kit has no such symbol.
struct SystemImages {
    static std::optional<QIcon> named(const QString& systemName);
    static std::optional<QUrl> url(const QString& systemName);
};

} // namespace tarnvik::uicore
