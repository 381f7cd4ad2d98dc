// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "controls.h"

#include "accessibility.h"
#include "button_face.h"

#include <QPainter>
#include <QStyleOptionButton>
#include <QStylePainter>
#include <QTextLayout>
#include <QtMath>
#include <algorithm>

namespace ui {

namespace {

// Turns ControlDesign records into Qt widgets and paints most of them by hand. createControl picks
// the class from the design's kind, and its constructor runs applyCommon for what the kinds share,
// then stores any colours in the widget's palette. The paint handlers read colours, font and text
// back from the widget rather than from the design, so constructor and handler must agree on the
// palette roles. BackgroundPicture stands apart: a window creates it directly, and it paints
// nothing.
QString textOf(const ControlDesign &design)
{
    return design.text ? QString::fromUtf16(design.text) : QString();
}

void applyCommon(QWidget &widget, const ControlDesign &design)
{
    // Form looks controls up by this object name, including the frame that is to hold a later
    // control.
    widget.setObjectName(QLatin1StringView(design.name));
    widget.setGeometry(design.rect.toPixels());
    widget.setFont(designFont(design.font));
    if (design.accessibleName)
        widget.setAccessibleName(QString::fromUtf16(design.accessibleName));
    if (design.accessibleDescription)
        widget.setAccessibleDescription(QString::fromUtf16(design.accessibleDescription));
    // Labels, frames and image boxes never take the focus, whatever their tab index.
    const bool button = design.kind == ControlKind::PushButton || design.kind == ControlKind::PictureButton
                     || design.kind == ControlKind::OptionButton;
    // Form::buildControls reads this policy back and leaves NoFocus widgets out of the tab order,
    // so a label with a tab index is skipped there.
    widget.setFocusPolicy(button && design.tabIndex >= 0 ? Qt::StrongFocus : Qt::NoFocus);
    // An explicit hide survives the showing of the parent. Visible controls need no call, as they
    // appear together with their window.
    if (!design.visible)
        widget.setVisible(false);
}

void paintOpaque(QWidget &widget, const ControlDesign &design, QPalette::ColorRole backRole,
                 QPalette::ColorRole foreRole)
{
    QPalette palette = widget.palette();
    palette.setColor(backRole, design.back.resolve());
    palette.setColor(foreRole, design.fore.resolve());
    widget.setPalette(palette);
    // Auto-fill paints with the widget's background role, so the role has to name the palette
    // entry set above.
    widget.setBackgroundRole(backRole);
    widget.setForegroundRole(foreRole);
    widget.setAutoFillBackground(true);
}

// Stores the colours only. The overload that takes a painter draws the face, and runs at each
// paint.
void paintButtonFace(QPushButton &button, const ControlDesign &design)
{
    QPalette palette = button.palette();
    palette.setColor(QPalette::Button, design.back.resolve());
    palette.setColor(QPalette::ButtonText, design.fore.resolve());
    button.setPalette(palette);
    // Enter presses the focused button, as Space does; no window has a
    // default button.
    button.setAutoDefault(true);
}

} // namespace

Label::Label(const ControlDesign &design, QWidget *parent)
    : QLabel(parent), announcedText_(design.announcedText ? QString::fromUtf16(design.announcedText) : QString())
{
    applyCommon(*this, design);
    paintOpaque(*this, design, QPalette::Window, QPalette::WindowText);
    setTextFormat(Qt::PlainText);
    setWordWrap(true);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
    setMargin(0);
    setIndent(0);
    setContentsMargins(0, 0, 0, 0);
    // The label is not visible yet, so this first text is never announced from here.
    setText(textOf(design));
}

// Hides QLabel::setText, which is not virtual: a call through a QLabel pointer or reference would
// skip the announcement.
void Label::setText(const QString &text)
{
    // QLabel tells a screen reader of a new text only through setText.
    QLabel::setText(text);
    // An empty announcedText_ turns announcing off. isVisible() is also false while a parent is
    // hidden, so a text set before the window shows stays silent here.
    if (!announcedText_.isEmpty() && text == announcedText_ && isVisible())
        announce(*this, text);
}

int Label::lineHeight() const
{
    // A 13 px font gives 15 px lines, and an 18 px font 20.8, rounded to 21. The minimum below
    // only ever tightens lines: a face whose own height is smaller keeps it.
    const int designLineHeight = qRound(font().pixelSize() * 15.0 / 13.0);
    return std::min(fontMetrics().height(), designLineHeight);
}

qreal Label::layOut(QTextLayout &layout) const
{
    QTextOption option(Qt::AlignLeft);
    // Breaks between words where possible, and inside a word only when it is wider than the label.
    option.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    layout.setTextOption(option);
    layout.setFont(font());
    qreal y = 0;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        // The width decides how much text this line takes, and the next createLine() starts where
        // it ended, so it must be set before the loop goes on.
        line.setLineWidth(contentsRect().width());
        line.setPosition(QPointF(0, y));
        // Steps by lineHeight() instead of the line's own height, so three lines at 15 px return
        // 45. Lines below the box are counted too.
        y += lineHeight();
    }
    layout.endLayout();
    return y;
}

// Shares layOut with paintEvent, so the measured height matches what is drawn; a fraction is
// rounded up.
int Label::wrappedTextHeight() const
{
    QTextLayout layout(text());
    return qCeil(layOut(layout));
}

// Replaces QLabel's drawing altogether. The background is already filled by then, and whatever
// runs past the widget's edge is clipped.
void Label::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    painter.setPen(palette().color(foregroundRole()));
    QTextLayout layout(text());
    layOut(layout);
    layout.draw(&painter, contentsRect().topLeft());
}

PushButton::PushButton(const ControlDesign &design, QWidget *parent) : QPushButton(textOf(design), parent)
{
    applyCommon(*this, design);
    paintButtonFace(*this, design);
}

void PushButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Draws the face first and returns the area in which the caption is centred.
    const QRect content = paintButtonFace(painter, *this);
    painter.setPen(palette().color(QPalette::ButtonText));
    // Without Qt::TextShowMnemonic in the flags, an ampersand in the caption is drawn as an
    // ampersand.
    painter.drawText(content, Qt::AlignCenter | Qt::TextSingleLine, text());
    if (hasFocus())
        paintFocusMark(painter, *this);
}

PictureButton::PictureButton(const ControlDesign &design, QWidget *parent)
    : QPushButton(parent), picture_(design.picture)
{
    applyCommon(*this, design);
    paintButtonFace(*this, design);
}

void PictureButton::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    const QRect content = paintButtonFace(painter, *this);
    // Keeps a large picture off the outer two pixels on each side. The clip stays in force for the
    // focus mark below.
    painter.setClipRect(rect().adjusted(2, 2, -2, -2));
    const QPixmap &picture = picture_.pixmap(painter);
    // The logical size: a 200-pixel-wide pixmap at ratio 2 counts as 100, so both renderings are
    // centred alike.
    const QSizeF size = picture.deviceIndependentSize();
    // In a content area 100 wide, a picture of 60 starts 20 in; one of 120 starts at -10 and loses
    // the same amount on both sides.
    const QPointF topLeft(content.x() + (content.width() - size.width()) / 2.0,
                          content.y() + (content.height() - size.height()) / 2.0);
    painter.drawPixmap(topLeft.toPoint(), picture);
    if (hasFocus())
        paintFocusMark(painter, *this);
}

OptionButton::OptionButton(const ControlDesign &design, QWidget *parent) : QRadioButton(textOf(design), parent)
{
    applyCommon(*this, design);
    paintOpaque(*this, design, QPalette::Window, QPalette::WindowText);
}

bool OptionButton::hitButton(const QPoint &pos) const
{
    return rect().contains(pos);
}

void OptionButton::paintEvent(QPaintEvent *)
{
    QStylePainter painter(this);
    QStyleOptionButton option;
    initStyleOption(&option);
    // Stops the style from drawing its own focus mark beside the one below.
    option.state &= ~QStyle::State_HasFocus;
    painter.drawControl(QStyle::CE_RadioButton, option);
    if (hasFocus()) {
        // A dotted box in the text colour around the caption.
        const QRect caption = style()->subElementRect(QStyle::SE_RadioButtonFocusRect, &option, this);
        painter.setPen(QPen(palette().color(foregroundRole()), 1, Qt::DotLine));
        // A one-pixel outline covers one column and one row more than its rectangle. For a 50 by
        // 16 caption it is 52 by 16: one pixel out at left and right, and no taller.
        painter.drawRect(caption.adjusted(-1, 0, 0, -1));
    }
}

Frame::Frame(const ControlDesign &design, QWidget *parent) : QGroupBox(textOf(design), parent)
{
    applyCommon(*this, design);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, design.back.resolve());
    palette.setColor(QPalette::WindowText, design.fore.resolve());
    palette.setColor(QPalette::Text, design.fore.resolve());
    setPalette(palette);
    setAutoFillBackground(true);
}

void Frame::paintEvent(QPaintEvent *)
{
    // An etched border with the caption over its top edge, on the plain face
    // colour. The style's group box shades its inside, and the opaque labels
    // in the frame would stand out from it as lighter boxes.
    QPainter painter(this);
    const QFontMetrics metrics(font());
    const bool captioned = !title().isEmpty();
    // Puts the top border level with the middle of the caption: 8 px down for a 16 px font height.
    const int top = captioned ? metrics.height() / 2 : 0;
    painter.setPen(palette().color(QPalette::Dark));
    // The two outlines are offset by one pixel to look etched. At width 100 the dark one spans
    // columns 0 to 98 and the light one 1 to 99.
    painter.drawRect(0, top, width() - 2, height() - top - 2);
    painter.setPen(palette().color(QPalette::Light));
    painter.drawRect(1, top + 1, width() - 2, height() - top - 2);
    if (captioned) {
        constexpr int indent = 6, gap = 2;
        const QRect caption(indent, 0, metrics.horizontalAdvance(title()) + 2 * gap, metrics.height());
        // Blanks the border behind the caption, so it must follow both outlines and precede the
        // text.
        painter.fillRect(caption, palette().color(QPalette::Window));
        painter.setPen(palette().color(QPalette::WindowText));
        painter.drawText(caption, Qt::AlignCenter | Qt::TextSingleLine, title());
    }
}

ImageBox::ImageBox(const ControlDesign &design, QWidget *parent) : QWidget(parent), picture_(design.picture)
{
    applyCommon(*this, design);
}

void ImageBox::paintEvent(QPaintEvent *)
{
    QPainter painter(this);
    // Drawn unscaled from the top-left corner; a picture larger than the box is cut off at its
    // edges.
    painter.drawPixmap(0, 0, picture_.pixmap(painter));
}

BackgroundPicture::BackgroundPicture(const QString &name, QWidget *window) : QWidget(window)
{
    setObjectName(QStringLiteral("Picture"));
    setAccessibleName(name);
    // Read once, so the window must already have its client size.
    setGeometry(window->rect());
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    // Goes behind the sibling controls, and with the mouse attribute above leaves clicks to what
    // lies around it.
    lower();
}

QWidget *createControl(const ControlDesign &design, QWidget *parent)
{
    switch (design.kind) {
    case ControlKind::Label: return new Label(design, parent);
    case ControlKind::PushButton: return new PushButton(design, parent);
    case ControlKind::PictureButton: return new PictureButton(design, parent);
    case ControlKind::OptionButton: return new OptionButton(design, parent);
    case ControlKind::Frame: return new Frame(design, parent);
    case ControlKind::ImageBox: return new ImageBox(design, parent);
    }
    // Reached only by a value outside the enumeration. Form::buildControls uses the result without
    // a null test, so a new kind needs its own case above.
    return nullptr;
}

} // namespace ui
