// The upload form (RecordingUploadView.qml) over the upload's model, drawn off screen.
#include "Recorder/Upload/PreviewPlayer.h"
#include "Recorder/Upload/RecordingUploadViewModel.h"
#include "UICore/QmlEngine.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/Service/SessionFixture.h"
#include "tests/support/Shell/ViewDriver.h"
#include "tests/support/Upload/UploadTestFiles.h"

#include <QMediaPlayer>
#include <QQuickItem>
#include <QQuickView>
#include <QTest>
#include <QtQml/qqmlextensionplugin.h>

#include <gtest/gtest.h>

Q_IMPORT_QML_PLUGIN(Tarnvik_RecorderPlugin)

using namespace tarnvik;
namespace support = tarnvik::testing;
using recorder::RecorderDestination;
using recorder::RecordingUploadViewModel;

namespace {

class RecordingUploadViewTest : public ::testing::Test {
protected:
    RecordingUploadViewTest()
    {
        m_service.setSeriesNames({QStringLiteral("Demos"), QStringLiteral("Onboarding")}, 10);
    }

    void show(const QString& fileName)
    {
        m_model = RecordingUploadViewModel::create(
            support::sessionOn(m_service), m_files.recording(fileName, 4096), RecorderDestination::library());
        m_window.setResizeMode(QQuickView::SizeViewToRootObject);
        m_window.setInitialProperties({{QStringLiteral("viewModel"), QVariant::fromValue(m_model.get())}});
        m_window.setSource(QUrl(QStringLiteral("qrc:/qt/qml/Tarnvik/Recorder/RecordingUploadView.qml")));
        ASSERT_EQ(m_window.status(), QQuickView::Ready)
            << m_window.errors().value(0).toString().toStdString();
        m_window.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&m_window));
        ASSERT_TRUE(QTest::qWaitFor([&] { return m_model->allSeries().size() == 2; }));
    }

    QQuickItem* item(const char* name) const
    {
        return m_window.rootObject()->findChild<QQuickItem*>(QString::fromLatin1(name));
    }
    bool isShown(const char* name) const { return item(name)->isVisible(); }
    QString textOf(const char* name) const { return item(name)->property("text").toString(); }
    bool click(const char* name) { return support::clickItem(m_window, QString::fromLatin1(name)); }

    QObject* menuItem(int index) const
    {
        return m_window.rootObject()->findChild<QObject*>(QStringLiteral("seriesMenuItem%1").arg(index));
    }

    support::LoopbackTarnvikService m_service;
    support::UploadTestFiles m_files;
    std::shared_ptr<RecordingUploadViewModel> m_model;
    QQuickView m_window {&uicore::sharedQmlEngine(), nullptr};
};

} // namespace

TEST_F(RecordingUploadViewTest, TheSeriesChoiceReplacesTheTitleAndTheTitleComesBackAsTyped)
{
    show(QStringLiteral("clip.mov"));
    EXPECT_TRUE(isShown("titleField"));
    EXPECT_EQ(textOf("titleField"), QStringLiteral("clip"));
    EXPECT_EQ(textOf("uploadButton"), QStringLiteral("Upload video"));
    item("titleField")->forceActiveFocus();
    QTest::keyClick(&m_window, Qt::Key_A, Qt::ControlModifier);
    for (const char key : std::string("Weekly demo"))
        QTest::keyClick(&m_window, key);
    EXPECT_EQ(m_model->title(), QStringLiteral("Weekly demo"));

    ASSERT_TRUE(click("seriesSegment"));

    EXPECT_FALSE(isShown("titleField"));
    EXPECT_TRUE(isShown("seriesMenu"));
    EXPECT_EQ(textOf("seriesMenuLabel"), QStringLiteral("Choose series"));
    EXPECT_EQ(textOf("uploadButton"), QStringLiteral("Post video"));
    EXPECT_FALSE(item("uploadButton")->isEnabled());
    EXPECT_DOUBLE_EQ(item("uploadButton")->opacity(), 0.75);

    ASSERT_TRUE(click("librarySegment"));
    EXPECT_TRUE(isShown("titleField"));
    EXPECT_EQ(textOf("titleField"), QStringLiteral("Weekly demo"));
    EXPECT_TRUE(item("uploadButton")->isEnabled());
    EXPECT_DOUBLE_EQ(item("uploadButton")->opacity(), 1.0);
}

TEST_F(RecordingUploadViewTest, AChosenSeriesNamesTheMenuAndCarriesTheCheckmarkAlsoWhenFetchedAgain)
{
    show(QStringLiteral("clip.mov"));
    ASSERT_TRUE(click("seriesSegment"));
    ASSERT_TRUE(click("seriesMenu"));
    ASSERT_NE(menuItem(1), nullptr);
    EXPECT_EQ(menuItem(0)->property("text").toString(), QStringLiteral("Demos"));
    EXPECT_EQ(menuItem(1)->property("text").toString(), QStringLiteral("Onboarding"));
    EXPECT_FALSE(menuItem(1)->property("isChosen").toBool());

    const QObject* menu = m_window.rootObject()->findChild<QObject*>(QStringLiteral("seriesMenuPopup"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return menu->property("opened").toBool(); }));
    // The menu lays its items out once it is open: until then they lie over each other.
    ASSERT_TRUE(QTest::qWaitFor([&] {
        return item("seriesMenuItem1")->y()
            >= item("seriesMenuItem0")->y() + item("seriesMenuItem0")->height();
    }));
    ASSERT_TRUE(click("seriesMenuItem1"));

    EXPECT_EQ(textOf("seriesMenuLabel"), QStringLiteral("Onboarding"));
    EXPECT_TRUE(menuItem(1)->property("isChosen").toBool());
    EXPECT_FALSE(menuItem(0)->property("isChosen").toBool());
    EXPECT_TRUE(item("uploadButton")->isEnabled());
    support::grabAndSave(m_window, QStringLiteral("upload-form-series"));

    // Equal only in id, as after the list was fetched again: still the chosen one.
    api::Series sameId = m_model->allSeries()[1];
    sameId.name = QStringLiteral("Onboarding (renamed)");
    m_model->setSelectedSeries(sameId);
    EXPECT_TRUE(menuItem(1)->property("isChosen").toBool());
    EXPECT_EQ(textOf("seriesMenuLabel"), QStringLiteral("Onboarding (renamed)"));
}

TEST_F(RecordingUploadViewTest, AGifIsPreviewedAsAMovieAndTheFormSpeaksOfAVideo)
{
    show(QStringLiteral("clip.gif"));

    const auto* preview = m_window.rootObject()->findChild<recorder::PreviewPlayer*>();
    ASSERT_NE(preview, nullptr);
    ASSERT_NE(preview->player(), nullptr);
    EXPECT_EQ(preview->player()->source(), m_model->videoUrl());
    EXPECT_FALSE(preview->isPlaying());
    EXPECT_EQ(textOf("librarySegment"), QStringLiteral("Upload video"));
    EXPECT_EQ(textOf("uploadButton"), QStringLiteral("Upload video"));
    support::grabAndSave(m_window, QStringLiteral("upload-form"));
}
