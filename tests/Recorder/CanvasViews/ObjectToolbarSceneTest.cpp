/*
 * Builds a slide holding one object with a per-object toolbar over it, then checks the toolbar
 * through clicks, keys and screen grabs. It checks which controls each kind of object shows, and
 * that each press or shortcut writes the object exactly once. It also checks that the menu's
 * stacking requests reach a handler without touching the slide, that copy works with or without a
 * handler, that help texts show as tooltips, and that the colours read on light and dark slides.
 * ToolbarScene owns both the slide scene and the toolbar, and every test goes through it.
 */
#include "UICore/QmlEngine.h"
#include "tests/Recorder/CanvasViews/SlideScene.h"
#include "tests/support/QtPrinters.h"

#include <QClipboard>
#include <QDir>
#include <QGuiApplication>
#include <QQmlComponent>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

using namespace tarnvik::recorder;
using tarnvik::testing::SlideScene;

namespace {

// The toolbar's requests as its handler got them: one [action, object id, text size] per request.
const QByteArray toolbarSource = R"(
import QtQuick
import Tarnvik.Recorder
CanvasObjectToolbarView {
    property bool handles: false
    property var requests: []
    actionHandler: handles ? function(action, object) {
        requests = requests.concat([[action, object.id, object.textSize]])
    } : null
}
)";

// The values of the view's Action enumeration.
constexpr int bringToFront = 0;
// These values must match the view's Action enumeration, because the menu test compares the
// handler's requests against them.
constexpr int sendToBack = 1;

// The first preset background whose content is drawn dark (a light slide) or light (a dark one).
SlideBackground presetBackground(bool foregroundIsDark)
{
    // Returns the first preset, in list order, whose foreground mode matches.
    for (const SlideBackground& background : SlideBackground::colors()) {
        if (isDark(background.foregroundMode()) == foregroundIsDark)
            return background;
    }
    // After recording the failure, falls back to the first preset so the test can still run.
    ADD_FAILURE() << "no such preset";
    return SlideBackground::colors().first();
}

// A slide with one object and the per-object toolbar over it, centred near the bottom, as an owner
// would lay it out.
class ToolbarScene {
public:
    explicit ToolbarScene(const CanvasObject& object, bool darkSlide = false, bool handles = false)
        : m_object(object)
    {
        // A light slide draws its content dark, so the preset is chosen with the flag inverted.
        m_scene.slideshow().send(Slideshow::UpdateBackground {
            presetBackground(!darkSlide), Slideshow::BackgroundScope::currentSlide});
        // An image object gets a real 160 × 90 file at its asset path inside the draft folder
        // before it is inserted, so its view has a picture to load.
        if (object.isImage()) {
            QImage picture(160, 90, QImage::Format_RGB32);
            picture.fill(QColor(0x10, 0xa0, 0x30));
            EXPECT_TRUE(picture.save(QDir(m_scene.draftFolder().toLocalFile()).filePath(*object.assetPath)));
        }
        m_scene.slideshow().sendToCurrentSlide(Slide::InsertObject {object});
        EXPECT_TRUE(m_scene.waitForObject(object.id));

        QQmlComponent component(&tarnvik::uicore::sharedQmlEngine());
        // The source is the string above. The URL gives the component a location.
        component.setData(
            toolbarSource, QUrl::fromLocalFile(QStringLiteral(TARNVIK_TEST_DATA_DIR "/ToolbarScene.qml")));
        // editor, objectId and foregroundIsDark are set before creation, so bindings see them from
        // the start. handles decides whether actionHandler is a function or null.
        m_toolbar = qobject_cast<QQuickItem*>(component.createWithInitialProperties(
            {{QStringLiteral("editor"), QVariant::fromValue(&m_scene.editor())},
                {QStringLiteral("objectId"), object.id},
                {QStringLiteral("foregroundIsDark"), m_scene.editor().foregroundIsDark()},
                {QStringLiteral("handles"), handles}}));
        EXPECT_NE(m_toolbar, nullptr) << component.errorString().toStdString();
        // The QObject parent ties the toolbar's lifetime to the container. The item parent puts it
        // in the scene.
        m_toolbar->setParent(m_scene.container());
        m_toolbar->setParentItem(m_scene.container());
        // With no layout around it, the toolbar takes its implicit size. It then sits centred
        // horizontally, 16 points above the container's bottom.
        m_toolbar->setSize(QSizeF(m_toolbar->implicitWidth(), m_toolbar->implicitHeight()));
        m_toolbar->setPosition(QPointF((m_scene.container()->width() - m_toolbar->width()) / 2,
            m_scene.container()->height() - m_toolbar->height() - 16));
    }

    SlideScene& scene() { return m_scene; }
    QQuickItem& toolbar() { return *m_toolbar; }
    // Reads the object back from the slide by id, so the result reflects every edit since
    // construction. The lookup is dereferenced, so the object must still be on the slide.
    CanvasObject object() const { return *m_scene.slide().object(m_object.id); }

    // The names of the shown controls, left to right.
    QStringList controls() const
    {
        QList<QQuickItem*> shown;
        collectControls(m_toolbar, shown);
        // Sorting by scene x gives the left-to-right order a user sees, whatever the order of the
        // item tree.
        std::ranges::sort(shown, {}, [](QQuickItem* item) { return item->mapToScene(QPointF()).x(); });
        QStringList names;
        for (QQuickItem* item : shown)
            names.append(item->objectName().section(u'-', 1));
        return names;
    }

    QQuickItem* control(const QString& name) const
    {
        return m_scene.item(QStringLiteral("toolbarControl-") + name);
    }

    // Clicks the control and waits until the slide has changed once.
    bool press(const QString& name)
    {
        QQuickItem* item = control(name);
        if (!item)
            return false;
        // The spy is made before the click, so a change made during the click is counted.
        QSignalSpy changes(&m_scene.slideshow(), &Slideshow::slidesChanged);
        m_scene.click(item->mapToScene(QPointF(item->width() / 2, item->height() / 2)).toPoint());
        // Counted as soon as the click returns, with no further wait. Two changes fail just as
        // none does.
        return changes.count() == 1;
    }

    void openOptions()
    {
        QQuickItem* options = control(QStringLiteral("options"));
        ASSERT_NE(options, nullptr);
        // (14, 14) is a point inside the control. The ASSERT only leaves this helper, so callers
        // carry on even when the control is missing.
        m_scene.click(options->mapToScene(QPointF(14, 14)).toPoint());
    }

private:
    static void collectControls(QQuickItem* item, QList<QQuickItem*>& shown)
    {
        // A hidden item hides its whole subtree, so the walk stops there.
        if (!item->isVisible())
            return;
        if (item->objectName().startsWith(QStringLiteral("toolbarControl-")))
            shown.append(item);
        for (QQuickItem* child : item->childItems())
            collectControls(child, shown);
    }

    SlideScene m_scene;
    CanvasObject m_object;
    QQuickItem* m_toolbar = nullptr;
};

struct KindCase {
    const char* name;
    CanvasObject object;
    QStringList controls;
    // Gives gtest a readable name for the parameter in failure messages.
    friend void PrintTo(const KindCase& kindCase, std::ostream* out) { *out << kindCase.name; }
};

class ToolbarControlsTest : public ::testing::TestWithParam<KindCase> { };

TEST_P(ToolbarControlsTest, ShowsTheControlsOfTheObjectsKindInOrder)
{
    ToolbarScene scene(GetParam().object);
    EXPECT_EQ(scene.controls(), GetParam().controls);
}

// The last argument names each instance after its case, so the emoji case ends in ".../emoji".
INSTANTIATE_TEST_SUITE_P(Kinds, ToolbarControlsTest,
    ::testing::Values(KindCase {"text", CanvasObject::text(QStringLiteral("Agenda")),
                          {"bold", "fill", "alignment", "increaseTextSize", "decreaseTextSize", "options"}},
        KindCase {"emoji", CanvasObject::emoji(QStringLiteral("🎉")),
            {"increaseTextSize", "decreaseTextSize", "options"}},
        KindCase {"image", CanvasObject::image(QStringLiteral("photo.png")),
            {"fullScreen", "increaseSize", "decreaseSize", "options"}}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace

TEST(ObjectToolbarSceneTest, EachPressOnATextsControlsWritesTheObjectOnceAndTheControlsFollow)
{
    ToolbarScene scene(CanvasObject::text(QStringLiteral("Agenda")));
    // A new text object starts bold, so the first press turns bold off.
    ASSERT_TRUE(scene.object().bold);

    ASSERT_TRUE(scene.press(QStringLiteral("bold")));
    EXPECT_FALSE(scene.object().bold);
    // The control's font follows the object and turns light once bold is off.
    EXPECT_EQ(scene.control(QStringLiteral("bold"))->property("font").value<QFont>().weight(), QFont::Light);

    QList<CanvasObject::FillStyle> fills;
    QList<CanvasObject::TextAlignment> alignments;
    QStringList alignmentSymbols;
    // Fill and alignment are pressed in turn, three times each, to record one full cycle of each.
    for (int press = 0; press < 3; ++press) {
        ASSERT_TRUE(scene.press(QStringLiteral("fill")));
        fills.append(scene.object().fillStyle);
        ASSERT_TRUE(scene.press(QStringLiteral("alignment")));
        alignments.append(scene.object().textAlignment);
        alignmentSymbols.append(scene.control(QStringLiteral("alignment"))->property("symbol").toString());
    }
    using Fill = CanvasObject::FillStyle;
    using Alignment = CanvasObject::TextAlignment;
    // Each setting cycles through three values and is back at its start after three presses. The
    // alignment symbol follows every step.
    EXPECT_EQ(fills, QList({Fill::darkOnLight, Fill::lightOnDark, Fill::automatic}));
    EXPECT_EQ(alignments, QList({Alignment::leading, Alignment::trailing, Alignment::center}));
    EXPECT_EQ(alignmentSymbols, QStringList({"text.alignleft", "text.alignright", "text.aligncenter"}));

    ASSERT_TRUE(scene.press(QStringLiteral("increaseTextSize")));
    ASSERT_TRUE(scene.press(QStringLiteral("increaseTextSize")));
    ASSERT_TRUE(scene.press(QStringLiteral("decreaseTextSize")));
    // Text size steps by 2, so +2 +2 −2 leaves the default plus 2.
    EXPECT_EQ(scene.object().textSize(), CanvasObject::text({}).textSize() + 2);
}

TEST(ObjectToolbarSceneTest, AnImagesControlsStepItsScaleAndToggleFullScreen)
{
    ToolbarScene scene(CanvasObject::image(QStringLiteral("photo.png")));

    ASSERT_TRUE(scene.press(QStringLiteral("increaseSize")));
    EXPECT_DOUBLE_EQ(scene.object().scale(), 1.1);
    ASSERT_TRUE(scene.press(QStringLiteral("decreaseSize")));
    ASSERT_TRUE(scene.press(QStringLiteral("decreaseSize")));
    // Scale steps by 0.1 from 1: 1.1, then 1.0, then 0.9.
    EXPECT_DOUBLE_EQ(scene.object().scale(), 0.9);
    EXPECT_EQ(scene.object().textSize(), CanvasObject::image({}).textSize()) << "an image has no text size";

    ASSERT_TRUE(scene.press(QStringLiteral("fullScreen")));
    EXPECT_TRUE(scene.object().isFullScreen());
}

namespace {

struct ShortcutCase {
    const char* name;
    CanvasObject object;
    QKeyCombination keys;
    // Gets the object before and after the key press and tells whether the shortcut made its edit.
    std::function<bool(const CanvasObject& before, const CanvasObject& after)> changed;
    friend void PrintTo(const ShortcutCase& shortcut, std::ostream* out) { *out << shortcut.name; }
};

class ToolbarShortcutTest : public ::testing::TestWithParam<ShortcutCase> { };

TEST_P(ToolbarShortcutTest, TheShortcutEditsTheObject)
{
    ToolbarScene scene(GetParam().object);
    const CanvasObject before = scene.object();
    QSignalSpy changes(&scene.scene().slideshow(), &Slideshow::slidesChanged);

    // The key is sent to the window as a whole rather than to a control.
    QTest::keyClick(&scene.scene().window(), GetParam().keys.key(), GetParam().keys.keyboardModifiers());

    // Each shortcut must change the slides exactly once.
    EXPECT_EQ(changes.count(), 1);
    EXPECT_TRUE(GetParam().changed(before, scene.object()));
}

// Text and emoji sizes step by 2 and are compared exactly. Image scales step by 0.1, which
// floating point need not hit exactly, so they use qFuzzyCompare.
INSTANTIATE_TEST_SUITE_P(Keys, ToolbarShortcutTest,
    ::testing::Values(
        ShortcutCase {"boldText", CanvasObject::text(QStringLiteral("Agenda")), Qt::CTRL | Qt::Key_B,
            [](const CanvasObject& before, const CanvasObject& after) { return after.bold == !before.bold; }},
        ShortcutCase {"largerText", CanvasObject::text(QStringLiteral("Agenda")), Qt::CTRL | Qt::Key_Plus,
            [](const CanvasObject& before, const CanvasObject& after) {
                return after.textSize() == before.textSize() + 2;
            }},
        ShortcutCase {"smallerEmoji", CanvasObject::emoji(QStringLiteral("🎉")), Qt::CTRL | Qt::Key_Minus,
            [](const CanvasObject& before, const CanvasObject& after) {
                return after.textSize() == before.textSize() - 2;
            }},
        ShortcutCase {"largerImage", CanvasObject::image(QStringLiteral("photo.png")),
            Qt::CTRL | Qt::Key_Plus,
            [](const CanvasObject&, const CanvasObject& after) { return qFuzzyCompare(after.scale(), 1.1); }},
        ShortcutCase {"smallerImage", CanvasObject::image(QStringLiteral("photo.png")),
            Qt::CTRL | Qt::Key_Minus,
            [](const CanvasObject&, const CanvasObject& after) {
                return qFuzzyCompare(after.scale(), 0.9);
            }}),
    [](const auto& info) { return std::string(info.param.name); });

QVariantList requests(QQuickItem& toolbar)
{
    // The QML array comes back as a QVariantList of [action, id, text size] lists.
    return toolbar.property("requests").toList();
}

} // namespace

TEST(ObjectToolbarSceneTest, TheMenuHandsStackingToTheHandlerWithTheCurrentObjectAndCopies)
{
    ToolbarScene scene(CanvasObject::text(QStringLiteral("Agenda")), false, true);
    // Enlarging first makes the text size differ from a new object's, so the requests show that
    // the handler gets the current object.
    ASSERT_TRUE(scene.press(QStringLiteral("increaseTextSize")));
    const QString id = scene.object().id;
    const double textSize = scene.object().textSize();

    // The spy starts after the enlargement, so only the menu's effects are counted.
    QSignalSpy changes(&scene.scene().slideshow(), &Slideshow::slidesChanged);
    scene.openOptions();
    ASSERT_TRUE(scene.scene().clickMenuItem(QStringLiteral("Bring to front")));
    // Each choice is waited for on its own, because the handler may run after the click returns.
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests(scene.toolbar()).size() == 1; }));
    scene.openOptions();
    ASSERT_TRUE(scene.scene().clickMenuItem(QStringLiteral("Send to back")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return requests(scene.toolbar()).size() == 2; }));

    EXPECT_EQ(requests(scene.toolbar()),
        QVariantList({QVariantList({bringToFront, id, textSize}), QVariantList({sendToBack, id, textSize})}));
    // Stacking only reaches the handler, and the slide itself does not change.
    EXPECT_EQ(changes.count(), 0) << "the menu only reads the object";

    // Clearing first ensures the wait below sees this copy and not older clipboard content.
    QGuiApplication::clipboard()->clear();
    scene.openOptions();
    ASSERT_TRUE(scene.scene().clickMenuItem(QStringLiteral("Copy")));
    QList<CanvasObject> copied;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(copied = CanvasObject::readFromClipboard()).isEmpty(); }));
    ASSERT_EQ(copied.size(), 1);
    EXPECT_EQ(copied.first().content, QStringLiteral("Agenda"));
    // The copy carries the enlarged size, not the default.
    EXPECT_EQ(copied.first().textSize(), textSize) << "the current value";
}

TEST(ObjectToolbarSceneTest, WithoutAHandlerStackingDoesNothingAndCopyStillCopies)
{
    CanvasObject emoji = CanvasObject::emoji(QStringLiteral("🎉"));
    // handles defaults to false, so actionHandler is null here.
    ToolbarScene scene(emoji);
    const Slide before = scene.scene().slide();

    scene.openOptions();
    ASSERT_TRUE(scene.scene().clickMenuItem(QStringLiteral("Bring to front")));
    scene.openOptions();
    ASSERT_TRUE(scene.scene().clickMenuItem(QStringLiteral("Send to back")));
    QGuiApplication::clipboard()->clear();
    scene.openOptions();
    ASSERT_TRUE(scene.scene().clickMenuItem(QStringLiteral("Copy")));

    QList<CanvasObject> copied;
    ASSERT_TRUE(QTest::qWaitFor([&] { return !(copied = CanvasObject::readFromClipboard()).isEmpty(); }));
    EXPECT_EQ(copied.first().content, emoji.content);
    // The copy keeps the content but gets an id of its own.
    EXPECT_NE(copied.first().id, emoji.id);
    // Slide equality confirms that neither the stacking choices nor the copy edited it.
    EXPECT_EQ(scene.scene().slide(), before);
    EXPECT_TRUE(requests(scene.toolbar()).isEmpty());
}

TEST(ObjectToolbarSceneTest, ItsHelpTextsShowAsTooltips)
{
    ToolbarScene scene(CanvasObject::text(QStringLiteral("Agenda")));
    QQuickItem* fill = scene.control(QStringLiteral("fill"));
    ASSERT_NE(fill, nullptr);

    // Hovers at a point inside the fill control and waits until it reports hover before looking
    // for the tooltip.
    QTest::mouseMove(&scene.scene().window(), fill->mapToScene(QPointF(14, 14)).toPoint());
    ASSERT_TRUE(QTest::qWaitFor([&] { return fill->property("hovered").toBool(); }));

    EXPECT_TRUE(QTest::qWaitFor([&] {
        // Searches the whole scene for a Text item showing the fill control's help text, wherever
        // the tooltip is placed.
        return scene.scene().itemWhere([](QQuickItem* item) {
            return item->inherits("QQuickText")
                && item->property("text") == QStringLiteral("Toggle fill style");
        });
    }));
}

namespace {

double lightness(QRgb pixel)
{
    // Lightness runs from 0 for black to 1 for white.
    return QColor(pixel).lightnessF();
}

class ToolbarColoursTest : public ::testing::TestWithParam<bool> { };

// On a dark slide the symbols are white over a dark material, on a light slide black over a light one.
TEST_P(ToolbarColoursTest, TheControlsReadOnTheSlidesBackground)
{
    const bool darkSlide = GetParam();
    ToolbarScene scene(CanvasObject::text(QStringLiteral("Agenda")), darkSlide);
    const QImage picture = scene.scene().window().grabWindow();
    // The grab is in device pixels, so item coordinates are multiplied by this ratio to find each
    // control in it.
    const qreal ratio = picture.devicePixelRatio();

    for (const QString& name :
        {QStringLiteral("alignment"), QStringLiteral("increaseTextSize"), QStringLiteral("options")}) {
        SCOPED_TRACE(name.toStdString());
        const QQuickItem* control = scene.control(name);
        ASSERT_NE(control, nullptr);
        const QRect area = QRectF(control->mapToScene(QPointF()) * ratio, control->size() * ratio).toRect();
        // The material at the control's edge, away from its symbol.
        const double material = lightness(picture.pixel(area.left() + 2, area.center().y()));
        // Starting from the material's value means an area holding no symbol leaves the extreme at
        // the material, and the symbol threshold fails.
        double symbolExtreme = material;
        for (int y = area.top(); y <= area.bottom(); ++y) {
            for (int x = area.left(); x <= area.right(); ++x) {
                const double value = lightness(picture.pixel(x, y));
                // On a dark slide the symbol is the lightest pixel, and on a light slide the
                // darkest.
                symbolExtreme = darkSlide ? std::max(symbolExtreme, value) : std::min(symbolExtreme, value);
            }
        }
        if (darkSlide) {
            // Only the extreme pixel must pass, which leaves room for antialiased symbol edges.
            EXPECT_LT(material, 0.3);
            EXPECT_GT(symbolExtreme, 0.85);
        } else {
            EXPECT_GT(material, 0.7);
            EXPECT_LT(symbolExtreme, 0.15);
        }
    }
}

// Runs once per slide kind, with each instance named light or dark after its parameter.
INSTANTIATE_TEST_SUITE_P(Slides, ToolbarColoursTest, ::testing::Values(false, true),
    [](const auto& info) { return std::string(info.param ? "dark" : "light"); });

} // namespace
