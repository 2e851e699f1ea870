#pragma once

#include <memory>

class TBitmap;

// The desktop's clipboard, for pictures.
class TClipboard {
  public:
    // Puts a copy of Picture on the clipboard as an image.
    static void SetPicture(const TBitmap &Picture);
    // The image on the clipboard, or null when it holds none.
    static std::unique_ptr<TBitmap> Picture();
};
