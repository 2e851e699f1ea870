#include "TPictureFormats.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "TPlotExport.h"

const std::vector<TPictureFormats::TEntry> &TPictureFormats::All()
{
    static const std::vector<TEntry> entries = {
        {".png", "PNG 图像", pfPng, &TPlotExport::WriteCanvas},
        {".svg", "SVG 矢量图", pfSvg, &TPlotExport::WriteVectors},
        {".pdf", "PDF 文档", pfPdf, &TPlotExport::WriteVectors},
    };
    return entries;
}

const TPictureFormats::TEntry *TPictureFormats::Of(const String &Path)
{
    for (const TEntry &entry : All()) {
        const std::size_t length = std::strlen(entry.Extension);
        if (Path.size() < length) continue;
        const bool same = std::equal(Path.end() - std::ptrdiff_t(length), Path.end(), entry.Extension,
                                     [](char a, char b) { return std::tolower((unsigned char)a) == b; });
        if (same) return &entry;
    }
    return nullptr;
}

String TPictureFormats::Extensions()
{
    String text;
    const std::vector<TEntry> &entries = All();
    for (std::size_t i = 0; i < entries.size(); ++i)
        text += (i == 0 ? "" : i + 1 == entries.size() ? " or " : ", ") + String(entries[i].Extension);
    return text;
}
