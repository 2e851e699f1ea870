#pragma once

#include <memory>

class TBitmap;
struct TOverlay;

// The desktop's clipboard, for pictures.
class TClipboard {
  public:
    // Puts a copy of Picture on the clipboard as an image, with Over drawn
    // on it when given.
    static void SetPicture(const TBitmap &Picture, const TOverlay *Over = nullptr);
    // The image on the clipboard, or null when it holds none.
    static std::unique_ptr<TBitmap> Picture();
};
