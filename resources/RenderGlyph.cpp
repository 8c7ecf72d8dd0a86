// Build tool: renders one SVG picture to PNG at its own size and at twice
// that size, so that the program decodes a small PNG where it would otherwise
// parse and draw the SVG.
//
//   render_glyph picture.svg picture.png picture@2x.png
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>

#include <cstdio>

int main(int argc, char *argv[])
{
    if (argc != 4) {
        std::fprintf(stderr, "usage: %s picture.svg picture.png picture@2x.png\n", argv[0]);
        return 2;
    }
    QSvgRenderer renderer(QString::fromLocal8Bit(argv[1]));
    if (!renderer.isValid()) {
        std::fprintf(stderr, "render_glyph: cannot read %s\n", argv[1]);
        return 1;
    }
    for (int scale = 1; scale <= 2; ++scale) {
        // Drawn as the SVG icon engine draws it, onto a transparent image.
        QImage image(renderer.defaultSize() * scale, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::transparent);
        QPainter painter(&image);
        renderer.render(&painter);
        painter.end();
        if (!image.save(QString::fromLocal8Bit(argv[1 + scale]), "PNG")) {
            std::fprintf(stderr, "render_glyph: cannot write %s\n", argv[1 + scale]);
            return 1;
        }
    }
    return 0;
}
