// Renders every picture of the program from its vector drawing: one JPEG at
// the design size and one at twice that size for high-DPI screens, plus a
// contact sheet that shows them all at their own size with their names.
// A PNG in the manifest is the program's icon: rendered on a transparent
// background at every usual icon size up to the size given, each into a
// folder of its own (16x16/NAME.png, ...), as icon themes lay them out.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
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

// The sizes icon themes and task switchers ask for.
constexpr int kIconSizes[] = {16, 22, 24, 32, 48, 64, 128, 256, 512};

bool isIcon(const Picture &p)
{
    return p.output.endsWith(QStringLiteral(".png"));
}

QImage render(QSvgRenderer &svg, QSize size, bool transparent = false)
{
    QImage image(size, transparent ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32);
    image.fill(transparent ? Qt::transparent : Qt::white);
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

QString iconPath(const QString &outDir, const Picture &p, int size)
{
    const QFileInfo info(p.output);
    return QStringLiteral("%1/%2/%3x%3/%4").arg(outDir, info.path()).arg(size).arg(info.fileName());
}

bool renderPicture(QSvgRenderer &svg, const Picture &p, const QString &outDir)
{
    return render(svg, p.size).save(outDir + u'/' + p.output, "JPG", 92)
        && render(svg, p.size * 2).save(outDir + u'/' + twiceName(p.output), "JPG", 92);
}

bool renderIcon(QSvgRenderer &svg, const Picture &p, const QString &outDir)
{
    for (int size : kIconSizes) {
        if (size > p.size.width())
            break;
        const QString path = iconPath(outDir, p, size);
        if (!QDir().mkpath(QFileInfo(path).path()) || !render(svg, QSize(size, size), true).save(path, "PNG"))
            return false;
    }
    return true;
}

// What the contact sheet shows of a picture; of the icon, its sizes up to
// 128 side by side, as menus, title bars and task switchers show it.
QImage sheetImage(const Picture &p, const QString &outDir)
{
    if (!isIcon(p))
        return QImage(outDir + u'/' + p.output);
    constexpr int gap = 8, tallest = 128;
    QList<QImage> icons;
    int width = 0;
    for (int size : kIconSizes) {
        if (size > tallest || size > p.size.width())
            break;
        icons.append(QImage(iconPath(outDir, p, size)));
        width += size + gap;
    }
    QImage row(QSize(width, tallest), QImage::Format_ARGB32_Premultiplied);
    row.fill(Qt::transparent);
    QPainter painter(&row);
    int x = 0;
    for (const QImage &icon : icons) {
        painter.drawImage(QPoint(x, tallest - icon.height()), icon);
        x += icon.width() + gap;
    }
    return row;
}

void writeContactSheet(const QList<Picture> &pictures, const QString &outDir, const QString &sheetPath)
{
    const int margin = 16, caption = 18, rowWidth = 1500;
    struct Placed { QPoint at; QImage image; QString caption; };
    QList<Placed> placed;
    int x = margin, y = margin, rowHeight = 0;
    for (const Picture &p : pictures) {
        const QImage image = sheetImage(p, outDir);
        if (x + image.width() > rowWidth && x > margin) {
            x = margin;
            y += rowHeight + caption + margin;
            rowHeight = 0;
        }
        const QString size = isIcon(p) ? QStringLiteral("16 to %1").arg(p.size.width())
                                       : QStringLiteral("%1x%2").arg(p.size.width()).arg(p.size.height());
        placed.append({QPoint(x, y), image, QFileInfo(p.output).fileName() + QStringLiteral("  ") + size});
        x += std::max(image.width(), 230) + margin;
        rowHeight = std::max(rowHeight, image.height());
    }
    QImage sheet(rowWidth + margin, y + rowHeight + caption + margin, QImage::Format_RGB32);
    sheet.fill(QColor(0xd8, 0xd8, 0xd8));
    QPainter painter(&sheet);
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPixelSize(12);
    painter.setFont(font);
    for (const Placed &pl : placed) {
        painter.drawImage(pl.at, pl.image);
        painter.drawText(QPoint(pl.at.x(), pl.at.y() + pl.image.height() + 14), pl.caption);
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
        if (!(isIcon(p) ? renderIcon(svg, p, outDir) : renderPicture(svg, p, outDir))) {
            std::fprintf(stderr, "%s: cannot write\n", qPrintable(p.output));
            ++failures;
        }
    }
    if (args.size() == 4)
        writeContactSheet(pictures, outDir, args[3]);
    std::printf("%lld pictures rendered, %d failed\n", static_cast<long long>(pictures.size()), failures);
    return failures == 0 ? 0 : 1;
}
