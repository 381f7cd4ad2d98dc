// Renders every picture of the program from its vector drawing: one JPEG at
// the design size and one at twice that size for high-DPI screens, plus a
// contact sheet that shows them all at their own size with their names.
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QSvgRenderer>
#include <QTextStream>
#include <cstdio>

namespace {

struct Picture {
    QString output;  // e.g. Form3.Image1.jpg
    QString source;  // e.g. Form3.Image1.svg
    QSize size;
};

QList<Picture> readManifest(const QString &path)
{
    QList<Picture> pictures;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        std::fprintf(stderr, "cannot read %s\n", qPrintable(path));
        return pictures;
    }
    QTextStream in(&file);
    while (!in.atEnd()) {
        const QString line = in.readLine().trimmed();
        if (line.isEmpty() || line.startsWith(u'#'))
            continue;
        const QStringList f = line.split(u' ', Qt::SkipEmptyParts);
        if (f.size() != 4) {
            std::fprintf(stderr, "bad manifest line: %s\n", qPrintable(line));
            continue;
        }
        pictures.append({f[0], f[1], QSize(f[2].toInt(), f[3].toInt())});
    }
    return pictures;
}

QImage render(QSvgRenderer &svg, QSize size)
{
    QImage image(size, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::SmoothPixmapTransform);
    svg.render(&painter, QRectF(QPointF(0, 0), QSizeF(size)));
    return image;
}

QString twiceName(const QString &output)
{
    const QFileInfo info(output);
    return info.completeBaseName() + QStringLiteral("@2x.") + info.suffix();
}

void writeContactSheet(const QList<Picture> &pictures, const QString &outDir, const QString &sheetPath)
{
    const int margin = 16, caption = 18, rowWidth = 1500;
    struct Placed { QPoint at; const Picture *p; };
    QList<Placed> placed;
    int x = margin, y = margin, rowHeight = 0;
    for (const Picture &p : pictures) {
        if (x + p.size.width() > rowWidth && x > margin) {
            x = margin;
            y += rowHeight + caption + margin;
            rowHeight = 0;
        }
        placed.append({QPoint(x, y), &p});
        x += std::max(p.size.width(), 230) + margin;
        rowHeight = std::max(rowHeight, p.size.height());
    }
    QImage sheet(rowWidth + margin, y + rowHeight + caption + margin, QImage::Format_RGB32);
    sheet.fill(QColor(0xd8, 0xd8, 0xd8));
    QPainter painter(&sheet);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    painter.setFont(font);
    for (const Placed &pl : placed) {
        painter.drawImage(pl.at, QImage(outDir + u'/' + pl.p->output));
        painter.drawText(QPoint(pl.at.x(), pl.at.y() + pl.p->size.height() + 14),
                         QStringLiteral("%1  %2x%3").arg(pl.p->output).arg(pl.p->size.width()).arg(pl.p->size.height()));
    }
    painter.end();
    sheet.save(sheetPath);
}

} // namespace

int main(int argc, char **argv)
{
    // A build tool needs no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() < 3 || args.size() > 4) {
        std::fprintf(stderr, "usage: %s MANIFEST OUTDIR [CONTACT_SHEET.png]\n", argv[0]);
        return 2;
    }
    const QString srcDir = QFileInfo(args[1]).absolutePath();
    const QString outDir = args[2];
    QDir().mkpath(outDir);
    const QList<Picture> pictures = readManifest(args[1]);
    int failures = 0;
    for (const Picture &p : pictures) {
        QSvgRenderer svg(srcDir + u'/' + p.source);
        if (!svg.isValid()) {
            std::fprintf(stderr, "%s: not a valid drawing\n", qPrintable(p.source));
            ++failures;
            continue;
        }
        const bool ok = render(svg, p.size).save(outDir + u'/' + p.output, "JPG", 92)
                     && render(svg, p.size * 2).save(outDir + u'/' + twiceName(p.output), "JPG", 92);
        if (!ok) {
            std::fprintf(stderr, "%s: cannot write\n", qPrintable(p.output));
            ++failures;
        }
    }
    if (args.size() == 4)
        writeContactSheet(pictures, outDir, args[3]);
    std::printf("%lld pictures rendered, %d failed\n", static_cast<long long>(pictures.size()), failures);
    return failures == 0 ? 0 : 1;
}
