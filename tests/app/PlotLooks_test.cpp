// How curves are told apart and annotated: the palette's looks along the
// file's curves, the model's hidden curves and parts, the inset's lines and
// the corner it goes in.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <tuple>

#include "TBitmap.h"
#include "TPlotAnnotations.h"
#include "TPlotGeometry.h"
#include "TPlotModel.h"
#include "TPlotPalette.h"

namespace {

using G = TPlotGeometry;
using TKey = std::tuple<TColor, TPenStyle, TMarkerShape>;

TKey KeyOf(const TPlotPalette::TLook &Look)
{
    return {Look.Shown, Look.Style, Look.Marker};
}

TEST(PlotPalette, AnyFortyTwoCurvesInARowOfTheFilesOrderLookApart)
{
    ASSERT_EQ(TPlotPalette::Looks(), 42u);
    // Stores of 1, 2, 6 and 40 curves a record, windows starting anywhere.
    for (const int columns : {2, 3, 7, 41})
        for (const int firstRecord : {0, 1, 5}) {
            std::set<TKey> looks;
            int record = firstRecord, column = 1;
            for (std::size_t i = 0; i < TPlotPalette::Looks(); ++i) {
                looks.insert(KeyOf(TPlotPalette::Look(TPlotPalette::Place(record, column, columns))));
                if (++column == columns) column = 1, ++record;
            }
            EXPECT_EQ(looks.size(), TPlotPalette::Looks())
                << columns << " columns, from record " << firstRecord + 1;
        }
}

TEST(PlotPalette, ColoursFirstThenStylesThenMarkers)
{
    const std::size_t colours = TPlotPalette::Colours().size();
    struct TCase {
        std::size_t Place;
        std::size_t Colour;
        TPenStyle Style;
        TMarkerShape Marker;
    };
    const TCase cases[] = {
        {0, 0, psSolid, msEllipse},
        {colours - 1, colours - 1, psSolid, msEllipse},
        {colours, 0, psDot, msEllipse},
        {2 * colours, 0, psSolid, msSquare},
        {4 * colours + 3, 3, psSolid, msCross},
        {6 * colours, 0, psSolid, msEllipse}, // all round again
    };
    for (const TCase &c : cases) {
        const TPlotPalette::TLook look = TPlotPalette::Look(c.Place);
        EXPECT_EQ(look.Shown, TPlotPalette::Colours()[c.Colour]) << "place " << c.Place;
        EXPECT_EQ(look.Style, c.Style) << "place " << c.Place;
        EXPECT_EQ(look.Marker, c.Marker) << "place " << c.Place;
    }
}

TEST(PlotPalette, APlaceIsTheCurvesOwnWhateverTheSelection)
{
    struct TCase {
        int Record, Column, Columns;
        std::size_t Place;
    };
    const TCase cases[] = {
        {0, 1, 5, 0},
        {0, 4, 5, 3},
        {1, 1, 5, 4},
        {2, 3, 5, 10},
        // A store with no curves, or a column the pass asks before it knows the store.
        {3, 1, 1, 3},
        {0, 0, 5, 0},
        {2, 1, 2, 2},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(TPlotPalette::Place(c.Record, c.Column, c.Columns), c.Place)
            << "record " << c.Record << " column " << c.Column << " of " << c.Columns;
}

TEST(PlotModel, ALookIsThePassesOwnUntilHiddenOrPartsChange)
{
    TPlotModel model;
    TPlotModel::TCurveLook look = model.CurveLook(1, 2, 0x123456, psDot);
    EXPECT_EQ(look.Pen, 0x123456u);
    EXPECT_EQ(look.Style, psDot);
    EXPECT_TRUE(look.Plain());
    EXPECT_FALSE(look.Hidden);

    model.SetHidden(1, 2, true);
    model.SetHidden(1, 2, true);
    EXPECT_TRUE(model.CurveLook(1, 2, 0, psSolid).Hidden);
    EXPECT_FALSE(model.CurveLook(2, 1, 0, psSolid).Hidden) << "record and column apart";
    EXPECT_EQ(model.HiddenCount(), 1u);
    model.SetHidden(1, 2, false);
    EXPECT_FALSE(model.CurveLook(1, 2, 0, psSolid).Hidden);

    for (const TCurveParts parts : {cpLines, cpMarkers}) {
        model.SetParts(parts);
        look = model.CurveLook(0, 1, 0, psSolid);
        EXPECT_EQ(look.Parts, parts);
        EXPECT_FALSE(look.Plain());
    }
    model.SetCurveColouring([](int Record, int Column, TPlotModel::TCurveLook &Look) {
        Look.Pen = TColor(Record * 16 + Column);
        Look.Marker = msCross;
    });
    look = model.CurveLook(3, 4, 0xFFFFFF, psSolid);
    EXPECT_EQ(look.Pen, 52u);
    EXPECT_EQ(look.Marker, msCross);
}

TPlotPass PassOf(int Curves)
{
    TPlotPass pass;
    pass.Plotted = true;
    for (int i = 0; i < Curves; ++i)
        pass.Curves.push_back({i / 4, i % 4 + 1, ~TColor(i) & 0xFFFFFF, psSolid});
    return pass;
}

TEST(PlotAnnotations, TheInsetListsTheShownCurvesThenHowManyMore)
{
    struct TCase {
        int Curves;
        std::set<int> Hidden;
        std::size_t MaxLines;
        std::size_t Lines;
        std::string More;
    };
    const TCase cases[] = {
        {0, {}, 16, 0, ""},
        {3, {}, 16, 3, ""},
        {16, {}, 16, 16, ""},
        {17, {}, 16, 16, "另有 1 条曲线"},
        {20, {0, 5, 19}, 16, 16, "另有 1 条曲线"},
        {40, {}, 16, 16, "另有 24 条曲线"},
        {4, {0, 1, 2, 3}, 16, 0, ""},
    };
    for (const TCase &c : cases) {
        TPlotPass pass = PassOf(c.Curves);
        for (const int hidden : c.Hidden)
            pass.Curves[std::size_t(hidden)].Hidden = true;
        const TOverlay::TInset inset = TPlotAnnotations::Inset(pass, c.MaxLines);
        EXPECT_EQ(inset.Lines.size(), c.Lines) << c.Curves << " curves, " << c.Hidden.size() << " hidden";
        EXPECT_EQ(inset.More, c.More) << c.Curves << " curves, " << c.Hidden.size() << " hidden";
        if (c.Curves == 20 && !inset.Lines.empty()) {
            EXPECT_EQ(inset.Lines[0].Text, "记录 1，列 2") << "the first shown curve first";
            EXPECT_EQ(inset.Lines[0].Color, 1u);
        }
    }
}

TEST(PlotAnnotations, TheInsetTakesAPartsLinesAndMarkers)
{
    TPlotPass pass = PassOf(3);
    pass.Curves[0].Parts = cpLines;
    pass.Curves[1].Parts = cpMarkers;
    pass.Curves[2].Marker = msSquare;
    pass.Curves[2].Style = psDot;
    const TOverlay::TInset inset = TPlotAnnotations::Inset(pass, 16);
    ASSERT_EQ(inset.Lines.size(), 3u);
    EXPECT_TRUE(inset.Lines[0].Line && !inset.Lines[0].Marker);
    EXPECT_TRUE(!inset.Lines[1].Line && inset.Lines[1].Marker);
    EXPECT_TRUE(inset.Lines[2].Line && inset.Lines[2].Marker);
    EXPECT_EQ(inset.Lines[2].Shape, msSquare);
    EXPECT_EQ(inset.Lines[2].Style, psDot);
}

TEST(PlotAnnotations, TheInsetGoesWhereTheCurvesCoverLeast)
{
    constexpr int width = 100, height = 60;
    // Ink filling the box of the corners named, at the plot area's corners.
    const auto inked = [&](std::set<TPlotAnnotations::TCorner> Corners) {
        TBitmap picture(G::CanvasWidth, G::CanvasHeight);
        for (int y = 0; y < picture.Height(); ++y)
            for (int x = 0; x < picture.Width(); ++x) {
                const bool right = x >= G::Right - width && x < G::Right;
                const bool left = x >= G::Left && x < G::Left + width;
                const bool top = y >= G::Top && y < G::Top + 2 * height;
                const bool bottom = y >= G::Bottom - height && y < G::Bottom;
                const bool ink = (right && top && Corners.count(TPlotAnnotations::cTopRight)) ||
                                 (left && top && Corners.count(TPlotAnnotations::cTopLeft)) ||
                                 (right && bottom && Corners.count(TPlotAnnotations::cBottomRight)) ||
                                 (left && bottom && Corners.count(TPlotAnnotations::cBottomLeft));
                picture.ScanLine(y)[x] = ink ? 0xFF000000 : 0xFFFFFFFF;
            }
        return picture;
    };
    using C = TPlotAnnotations;
    struct TCase {
        std::set<C::TCorner> Inked;
        C::TCorner Chosen;
    };
    const TCase cases[] = {
        {{}, C::cTopRight},
        {{C::cTopRight}, C::cTopLeft},
        {{C::cTopRight, C::cTopLeft}, C::cBottomRight},
        {{C::cTopRight, C::cTopLeft, C::cBottomRight}, C::cBottomLeft},
        {{C::cTopLeft, C::cBottomLeft}, C::cTopRight},
    };
    for (const TCase &c : cases)
        EXPECT_EQ(C::QuietCorner(inked(c.Inked), width, height), c.Chosen) << c.Inked.size() << " inked";
}

} // namespace
