/*
 * These tests check that the colour and picture catalogues map camel-case property names to asset
 * names, and that every generated accessor gives a valid colour or a pixmap that can be drawn.
 * They also check that the pictures users see differ from a placeholder, and that system symbol
 * names resolve while unknown or path-shaped names give nothing. The last test checks that colours
 * switch between their light and dark values as the application palette changes. The palette tests
 * need a running QGuiApplication and a light palette as the default.
 */
#include "UICore/Assets.h"

#include "UICore/Appearance.h"
#include "UICore/Colors.h"
#include "UICore/Images.h"
#include "tests/support/QtPrinters.h"

#include <QFile>
#include <QGuiApplication>
#include <QPalette>

#include <gtest/gtest.h>

using namespace tarnvik;
using uicore::Colors;
using uicore::Images;

namespace {

// Reads the whole resource, or returns an empty array when it cannot be opened, so callers treat
// empty as "missing".
QByteArray resourceBytes(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Switches the application's palette to a dark one for the length of a test.
class DarkPalette {
public:
    // Saves the current palette before installing a dark window with light text. The destructor
    // puts it back, so the change lasts only for the enclosing scope, even when an ASSERT leaves
    // the test early.
    DarkPalette() : m_saved(QGuiApplication::palette())
    {
        QPalette dark;
        dark.setColor(QPalette::Window, QColor(30, 30, 34));
        dark.setColor(QPalette::WindowText, QColor(240, 240, 240));
        QGuiApplication::setPalette(dark);
    }
    ~DarkPalette() { QGuiApplication::setPalette(m_saved); }

private:
    QPalette m_saved;
};

} // namespace

TEST(AssetsTest, ColourNamesFollowFromPropertyNames)
{
    struct Case {
        const char* property;
        const char* asset;
    };
    // The cases show the mapping is not one rule. A trailing number becomes its own hyphenated
    // part ("bgSurface1" → "bg-surface-1"), single words stay as they are, and some names are only
    // capitalised ("accentColor" → "AccentColor").
    const Case cases[] = {
        {"bgSurface1", "bg-surface-1"},
        {"brandPurple900", "brand-purple-900"},
        {"loginLogoTextGradient3", "login-logo-text-gradient-3"},
        {"ink", "ink"},
        {"accentColor", "AccentColor"},
        {"border", "Border"},
        {"shortsBgYellow", "shorts-bg-yellow"},
    };
    for (const Case& c : cases) {
        // Labels any failure with the property name, because the loop otherwise gives no hint
        // which case broke.
        SCOPED_TRACE(c.property);
        EXPECT_EQ(Colors::assetName(QString::fromLatin1(c.property)), QString::fromLatin1(c.asset));
    }
}

TEST(AssetsTest, PictureNamesFollowFromPropertyNames)
{
    struct Case {
        const char* property;
        const char* asset;
    };
    // Most pictures only get a capital first letter. Some keep their spelling ("icon", "record"),
    // and one is hyphenated ("keywordSubscription" → "keyword-subscription").
    const Case cases[] = {
        {"loginBackground", "LoginBackground"},
        {"attachmentGitHub", "AttachmentGitHub"},
        {"tag", "Tag"},
        {"icon", "icon"},
        {"playCircled", "playCircled"},
        {"record", "record"},
        {"keywordSubscription", "keyword-subscription"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.property);
        EXPECT_EQ(Images::assetName(QString::fromLatin1(c.property)), QString::fromLatin1(c.asset));
    }
}

TEST(AssetsTest, EveryNamedColourAndPictureResolves)
{
    // The count is fixed at 42, so adding or removing a named colour means updating this number.
    EXPECT_EQ(Colors::propertyNames().size(), 42);
    for (const QString& name : Colors::propertyNames()) {
        SCOPED_TRACE(name.toStdString());
        EXPECT_TRUE(uicore::Assets::colors().contains(Colors::assetName(name)));
    }
    // Every accessor, called as the program calls it.
#define TARNVIK_CHECK_COLOR(name) EXPECT_TRUE(Colors::name().isValid()) << #name;
    // TARNVIK_NAMED_COLORS expands the check once per name. Each generated accessor is therefore
    // called directly, not just looked up by string.
    TARNVIK_NAMED_COLORS(TARNVIK_CHECK_COLOR)
#undef TARNVIK_CHECK_COLOR

    EXPECT_EQ(Images::propertyNames().size(), 64);
// A null 32×32 pixmap means the icon has no image it can draw.
#define TARNVIK_CHECK_IMAGE(name) EXPECT_FALSE(Images::name().pixmap(32, 32).isNull()) << #name;
    TARNVIK_NAMED_IMAGES(TARNVIK_CHECK_IMAGE)
#undef TARNVIK_CHECK_IMAGE
}

TEST(AssetsTest, ThePicturesUsersSeeHaveArtworkOfTheirOwn)
{
    // The bytes of "Bell" are the reference. The ASSERT stops the test if they failed to load,
    // since the EXPECT_NE below would then compare against an empty array.
    const QByteArray placeholder = resourceBytes(Images::resourcePath(QStringLiteral("Bell")));
    ASSERT_FALSE(placeholder.isEmpty());
    for (const char* asset : {"LoginBackground", "LoginLogoFull", "icon", "logo-status-item", "screen",
             "canvas", "gif", "upload"}) {
        SCOPED_TRACE(asset);
        // Each asset must exist and differ byte for byte from the reference.
        const QByteArray artwork = resourceBytes(Images::resourcePath(QString::fromLatin1(asset)));
        EXPECT_FALSE(artwork.isEmpty());
        EXPECT_NE(artwork, placeholder);
    }
}

TEST(AssetsTest, SymbolsResolveByTheirSystemNames)
{
    // Each symbol name must give an icon that draws at 24×24.
    for (const char* name :
        {"stop.fill", "cursorarrow", "scribble.variable", "trash", "video.fill", "mic.fill", "chevron.right",
            "checkmark", "video.slash", "mic.slash", "square.fill", "plus", "text.alignleft",
            "text.aligncenter", "text.alignright", "doc.on.doc", "arrow.up.left.and.arrow.down.right",
            "arrow.down.right.and.arrow.up.left", "textformat", "face.smiling.fill",
            "photo.on.rectangle.angled", "paintpalette.fill", "plus.magnifyingglass", "minus.magnifyingglass",
            "bold", "textformat.size.larger", "textformat.size.smaller", "square.2.stack.3d.top.filled",
            "square.2.stack.3d.bottom.filled", "plus.square.on.square", "ellipsis"}) {
        SCOPED_TRACE(name);
        const std::optional<QIcon> icon = uicore::SystemImages::named(QString::fromLatin1(name));
        ASSERT_TRUE(icon.has_value());
        EXPECT_FALSE(icon->pixmap(24, 24).isNull());
    }
    // An unknown name gives nullopt. So does a name shaped like a relative path, so symbol lookup
    // never falls through to a file path.
    EXPECT_EQ(uicore::SystemImages::named(QStringLiteral("no.such.symbol")), std::nullopt);
    EXPECT_EQ(uicore::SystemImages::named(QStringLiteral("../images/icon")), std::nullopt);
}

TEST(AssetsTest, ColoursFollowTheDesktopsAppearance)
{
    // The light and dark values must differ, or the switching checks below would prove nothing.
    const uicore::Assets::ColorPair ink = uicore::Assets::colors().value(QStringLiteral("ink"));
    ASSERT_NE(ink.light, ink.dark);
    // The starting palette could be either, so the expected value follows whatever isDarkNow
    // reports.
    EXPECT_EQ(Colors::ink(), uicore::Appearance::isDarkNow() ? ink.dark : ink.light);
    {
        // Leaving this block runs the destructor, which restores the saved palette before the
        // light checks.
        DarkPalette dark;
        EXPECT_TRUE(uicore::Appearance::isDarkNow());
        EXPECT_EQ(Colors::ink(), ink.dark);
    }
    EXPECT_FALSE(uicore::Appearance::isDarkNow());
    EXPECT_EQ(Colors::ink(), ink.light);
}
