#pragma once

#include <memory>
#include <utility>
#include <vector>

#include "String.h"

class TBitmap;
struct TOverlay;

enum TPictureFormat { pfUnknown, pfPng, pfSvg, pfPdf };

// Named texts a picture file carries along (PNG text chunks, a vector
// picture's title and description).
using TPictureTexts = std::vector<std::pair<String, String>>;

// Picture files, written whole or not at all: into a file beside the target
// that replaces it only once complete. A failure throws an Exception whose
// message names the file and the reason.
class TPictureFile {
  public:
    // By the name's extension, in any case.
    static TPictureFormat FormatOf(const String &Path);
    // The picture as a PNG, with Over drawn on it when given.
    static void WritePng(const String &Path, const TBitmap &Picture, const TPictureTexts &Texts,
                         const TOverlay *Over = nullptr);

    // A picture file drawn at Width x Height on white: a PNG as it is (its
    // own size), an SVG through Qt's SVG renderer, a PDF's first page
    // through Qt's PDF image reader. Null when it cannot be read or is no
    // regular file.
    static std::unique_ptr<TBitmap> Read(const String &Path, int Width, int Height);
    // The texts a PNG carries.
    static TPictureTexts Texts(const String &Path);
};
