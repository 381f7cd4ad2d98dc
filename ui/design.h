#pragma once
// Windows are described as data, the way their design tables read; the ui
// layer builds the widgets from these descriptions.
//
// SPDX-FileCopyrightText: 2026 The Ardenvue developers
// SPDX-License-Identifier: GPL-3.0-or-later
#include "colour.h"
#include "fonts.h"
#include "geometry.h"

namespace ui {

enum class ControlKind {
    Label,
    PushButton,     // text face; its Back colour is the face colour
    PictureButton,  // picture drawn centred on the face, clipped, no text
    OptionButton,   // one of the group of its container
    Frame,          // captioned group box; a null caption draws a bare border
    ImageBox,       // picture at its own pixel size
};

struct ControlDesign {
    const char *name = nullptr;          // designer name, e.g. "Label2"
    ControlKind kind = ControlKind::Label;
    Twips rect;                          // relative to its container
    const char16_t *text = nullptr;      // exact text; null for none
    FontSpec font = {};                  // no face: the toolkit's default font
    Colour fore = kButtonText;
    Colour back = kButtonFace;
    const char *picture = nullptr;       // asset name, e.g. "Form3.Image1"
    const char *container = nullptr;     // the frame that holds it; null: the window
    int tabIndex = -1;                   // focusable controls only
    const char16_t *accessibleName = nullptr;         // for a screen reader, where the text gives none
    const char16_t *accessibleDescription = nullptr;  // the words a picture shows
    // A label's text that a screen reader is told when the label comes to
    // show it, where the toolkit can tell one without moving the focus.
    const char16_t *announcedText = nullptr;
    bool visible = true;
};

enum class Placement { CentreOfScreen, SystemDefault };

// Whether showing the window makes it the active one. Cycle windows come in
// front of every other window, full-screen ones included, without taking the
// keyboard focus from the user's work.
enum class Activation { Activate, ShowWithoutActivating };

// Which of two overlapping controls lies in front.
enum class Stacking { LaterInFront, EarlierInFront };

// What a screen reader calls the window. A notification, shown unasked, is
// read out as it shows, the focus staying where it is: its caption and the
// texts it shows.
enum class AccessibleRole { Window, Dialog, Notification };

struct FormDesign {
    const char *name = nullptr;          // "Form1"
    const char16_t *caption = nullptr;
    int clientWidth = 0;                 // twips
    int clientHeight = 0;                // twips
    Colour back = kButtonFace;
    const char *picture = nullptr;       // background, drawn once at the top-left
    Placement placement = Placement::CentreOfScreen;
    bool maximized = false;
    Activation activation = Activation::Activate;
    // Shown without activating, yet an ordinary framed window at its first
    // showing, where the user has just started the program: its close button
    // is how the program ends.
    bool framedAtFirstShowing = false;
    Stacking stacking = Stacking::LaterInFront;
    AccessibleRole accessibleRole = AccessibleRole::Window;
    // The window's job, or the words its background picture shows.
    const char16_t *accessibleDescription = nullptr;
    // What the background picture shows, for a window whose picture is more
    // than a backdrop: a screen reader finds it as an image of that name.
    const char16_t *pictureName = nullptr;
};

} // namespace ui
