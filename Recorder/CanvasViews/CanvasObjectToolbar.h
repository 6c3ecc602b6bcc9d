#pragma once

#include "Recorder/CanvasViews/SlideEditor.h"
#include "UICore/VisualEffect.h"

#include <QColor>
#include <QJsonObject>
#include <QPointer>
#include <QtQml/qqmlregistration.h>

namespace tarnvik::recorder {

// What the per-object toolbar (CanvasObjectToolbarView.qml) needs of the one object it edits: the
// object's kind and the state its controls show, the controls' colours by the slide's foreground, and
// the controls' edits. The object is bound through the editor of its slide and its id: every edit
// reads the object's current value, changes the one field and writes the whole object back in one
// assignment of the slide, so the owner sees one change per press. Sizes step within the bounds the
// views draw (ContentSizeSteps).
// Main thread only.
//   CanvasObjectToolbar { editor: theEditor; objectId: id; foregroundIsDark: theEditor.foregroundIsDark }
class CanvasObjectToolbar : public QObject {
    Q_OBJECT
    QML_ELEMENT
    Q_PROPERTY(tarnvik::recorder::SlideEditor* editor READ editor WRITE setEditor NOTIFY objectChanged)
    Q_PROPERTY(QString objectId READ objectId WRITE setObjectId NOTIFY objectChanged)
    // The slide's foreground mode: dark content over a light background, or light content.
    Q_PROPERTY(bool foregroundIsDark READ foregroundIsDark WRITE setForegroundIsDark NOTIFY foregroundChanged)
    // The colour of the controls' symbols and texts.
    Q_PROPERTY(QColor foregroundColor READ foregroundColor NOTIFY foregroundChanged)
    // The translucent material behind each control, opposite to the foreground.
    Q_PROPERTY(
        tarnvik::uicore::VisualEffect controlBackground READ controlBackground NOTIFY foregroundChanged)
    // "text", "emoji" or "image"; "" while the binding names no object of the slide.
    Q_PROPERTY(QString kind READ kind NOTIFY objectChanged)
    Q_PROPERTY(bool bold READ bold NOTIFY objectChanged)
    Q_PROPERTY(QString alignmentSymbol READ alignmentSymbol NOTIFY objectChanged)

public:
    explicit CanvasObjectToolbar(QObject* parent = nullptr);

    SlideEditor* editor() const { return m_editor; }
    void setEditor(SlideEditor* editor);
    const QString& objectId() const { return m_objectId; }
    void setObjectId(const QString& objectId);
    bool foregroundIsDark() const { return m_foregroundIsDark; }
    void setForegroundIsDark(bool foregroundIsDark);
    QColor foregroundColor() const;
    uicore::VisualEffect controlBackground() const;
    QString kind() const;
    bool bold() const;
    QString alignmentSymbol() const;

    Q_INVOKABLE void toggleBold();
    Q_INVOKABLE void toggleFill();
    Q_INVOKABLE void toggleTextAlignment();
    // Text and emoji by 2 points of text size, images by 0.1 of scale, within the views' bounds.
    Q_INVOKABLE void increaseContentSize();
    Q_INVOKABLE void decreaseContentSize();
    Q_INVOKABLE void toggleFullScreen();
    Q_INVOKABLE void copyToClipboard() const;
    // The object's current value in its stored form, for the owner's action handler; {} when none.
    Q_INVOKABLE QJsonObject currentObject() const;

signals:
    void objectChanged();
    void foregroundChanged();

private:
    std::optional<CanvasObject> object() const;
    void edit(const std::function<void(CanvasObject&)>& change);

    QPointer<SlideEditor> m_editor;
    QString m_objectId;
    bool m_foregroundIsDark = true;
    QMetaObject::Connection m_slideConnection;
};

} // namespace tarnvik::recorder
