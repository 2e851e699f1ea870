#pragma once

#include <QFont>
#include <QPainter>

#include "TOverlay.h"

// Draws an overlay as the plot window shows it: picture pixels scaled by
// ScaleX and ScaleY onto the painter, screen offsets as they are, texts in
// Font. The window, the pictures written with the overlay and the vector
// pictures all draw it here.
void PaintOverlay(QPainter &Painter, const TOverlay &Overlay, double ScaleX, double ScaleY,
                  const QFont &Font);

// The font of overlays on written pictures, 11 pixels high.
QFont OverlayFont();
