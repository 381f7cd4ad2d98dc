#pragma once
// The control kinds of the designs, as thin Qt widgets.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "design.h"
#include "picture.h"

#include <QGroupBox>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>

class QTextLayout;

namespace ui {

// Text that wraps within a fixed box on an opaque background, kept exactly as
// given (tabs, runs of spaces, quotes), and cut off where it overflows.
class Label final : public QLabel {
    Q_OBJECT
public:
    Label(const ControlDesign &design, QWidget *parent);

    // Every change of text reaches a screen reader, emptying included:
    // QLabel::clear() tells it nothing, so a reader would go on reading the
    // text the screen no longer shows. The design's announced text is
    // announced when the label comes to show it.
    void setText(const QString &text);
    void clear() { setText(QString()); }

    // The height the text takes when wrapped at the label's width.
    int wrappedTextHeight() const;

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    // Lines stand as close as the design's font set them: the boxes were
    // sized for that, and the substitute faces carry more leading.
    int lineHeight() const;
    // Lays the text out at the label's width; returns the height it takes.
    qreal layOut(QTextLayout &layout) const;

    QString announcedText_;
};

class PushButton final : public QPushButton {
    Q_OBJECT
public:
    PushButton(const ControlDesign &design, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

// A graphical button whose face carries a picture, centred and clipped.
class PictureButton final : public QPushButton {
    Q_OBJECT
public:
    PictureButton(const ControlDesign &design, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Picture picture_;
};

// Takes a click anywhere in its box, and marks the keyboard focus whether it
// came by key or by click: the style shows it only after a key, and faintly.
class OptionButton final : public QRadioButton {
    Q_OBJECT
public:
    OptionButton(const ControlDesign &design, QWidget *parent);

protected:
    bool hitButton(const QPoint &pos) const override;
    void paintEvent(QPaintEvent *event) override;
};

class Frame final : public QGroupBox {
    Q_OBJECT
public:
    Frame(const ControlDesign &design, QWidget *parent);

protected:
    void paintEvent(QPaintEvent *event) override;
};

class ImageBox final : public QWidget {
    Q_OBJECT
public:
    ImageBox(const ControlDesign &design, QWidget *parent);
    const QPixmap &picture() const { return picture_.pixmap(); }

protected:
    void paintEvent(QPaintEvent *event) override;

private:
    Picture picture_;
};

// A window's background picture as a screen reader finds it: an image with a
// name, over the whole client area. The window itself draws the picture.
class BackgroundPicture final : public QWidget {
    Q_OBJECT
public:
    BackgroundPicture(const QString &name, QWidget *window);
};

// Builds one control of any kind from its design.
QWidget *createControl(const ControlDesign &design, QWidget *parent);

} // namespace ui
