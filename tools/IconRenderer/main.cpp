// Draws the application's icon into an icon theme's folders, at the sizes desktops ask for:
//   IconRenderer <icon.svg> <theme folder> <icon name> <size>...
// writes <theme folder>/<size>x<size>/apps/<icon name>.png for each size, and the drawing itself as
// <theme folder>/scalable/apps/<icon name>.svg.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char** argv)
{
    // Drawing shapes into an image needs no display, nor a GUI application.
    QCoreApplication application(argc, argv);
    const QStringList arguments = QCoreApplication::arguments();
    if (arguments.size() < 5) {
        std::fputs("usage: IconRenderer <icon.svg> <theme folder> <icon name> <size>...\n", stderr);
        return 2;
    }
    const QString source = arguments[1];
    const QDir theme(arguments[2]);
    const QString name = arguments[3];
    QSvgRenderer renderer(source);
    if (!renderer.isValid()) {
        std::fprintf(stderr, "IconRenderer: %s is not a drawing it can read\n", qPrintable(source));
        return 1;
    }
    for (const QString& sizeText : arguments.mid(4)) {
        const int size = sizeText.toInt();
        if (size <= 0) {
            std::fprintf(stderr, "IconRenderer: %s is no size\n", qPrintable(sizeText));
            return 2;
        }
        QImage image(size, size, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        painter.setRenderHint(QPainter::Antialiasing);
        renderer.render(&painter, QRectF(0, 0, size, size));
        painter.end();
        const QString folder = QStringLiteral("%1x%1/apps").arg(size);
        const QString file = theme.filePath(folder + u'/' + name + QStringLiteral(".png"));
        if (!theme.mkpath(folder) || !image.save(file, "PNG")) {
            std::fprintf(stderr, "IconRenderer: cannot write %s\n", qPrintable(file));
            return 1;
        }
    }
    const QString scalable = theme.filePath(QStringLiteral("scalable/apps/") + name + QStringLiteral(".svg"));
    theme.mkpath(QStringLiteral("scalable/apps"));
    QFile::remove(scalable);
    if (!QFile::copy(source, scalable)) {
        std::fprintf(stderr, "IconRenderer: cannot write %s\n", qPrintable(scalable));
        return 1;
    }
    return 0;
}
