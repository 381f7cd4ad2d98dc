// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "pixel_judge.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace harness {

namespace {

constexpr QRgb kGreen = 0xFF000000 | kUserGreen;  // opaque
constexpr QRgb kWhite = qRgb(255, 255, 255);

// The middle of the output, well inside the 739 x 385 notice centred on it.
constexpr int kMiddleWidth = 240;
constexpr int kMiddleHeight = 120;

// A screenshot may pass through a format with fewer bits per channel.
constexpr int kTolerance = 8;

double shareOf(const QImage &image, QRgb colour, QRect area)
{
    area = area.intersected(image.rect());
    if (area.isEmpty())
        return 0;
    long matching = 0;
    for (int y = area.top(); y <= area.bottom(); ++y) {
        const auto *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = area.left(); x <= area.right(); ++x) {
            const QRgb pixel = line[x];
            matching += std::abs(qRed(pixel) - qRed(colour)) <= kTolerance
                && std::abs(qGreen(pixel) - qGreen(colour)) <= kTolerance
                && std::abs(qBlue(pixel) - qBlue(colour)) <= kTolerance;
        }
    }
    return static_cast<double>(matching) / (static_cast<double>(area.width()) * area.height());
}

int percent(double share)
{
    return static_cast<int>(std::lround(share * 100));
}

} // namespace

Screenshot::Screenshot(const std::string &path)
    : image_(QImage(QString::fromStdString(path)).convertToFormat(QImage::Format_RGB32))
{
}

double Screenshot::greenInMiddle() const
{
    const QRect middle(image_.width() / 2 - kMiddleWidth / 2, image_.height() / 2 - kMiddleHeight / 2, kMiddleWidth,
                       kMiddleHeight);
    return shareOf(image_, kGreen, middle);
}

double Screenshot::greenOverall() const
{
    return shareOf(image_, kGreen, image_.rect());
}

double Screenshot::whiteOverall() const
{
    return shareOf(image_, kWhite, image_.rect());
}

bool Screenshot::showsUserWindowInMiddle() const
{
    return isValid() && greenInMiddle() > 0.95;
}

bool Screenshot::showsCycleWindowInMiddle() const
{
    return isValid() && greenInMiddle() < 0.05;
}

bool Screenshot::showsBreakWindow() const
{
    // Its pictures, lines and any frame leave well under half of it another
    // colour; a window tiled beside the user's, or behind it, leaves much green.
    return isValid() && whiteOverall() > 0.6 && greenOverall() < 0.1;
}

bool Screenshot::showsOnlyUserWindow() const
{
    // The pointer may lie over it.
    return isValid() && greenOverall() > 0.99;
}

std::string Screenshot::describe() const
{
    if (!isValid())
        return "no picture";
    char text[96];
    std::snprintf(text, sizeof text, "middle %d%% green; output %d%% white, %d%% green", percent(greenInMiddle()),
                  percent(whiteOverall()), percent(greenOverall()));
    return text;
}

} // namespace harness
