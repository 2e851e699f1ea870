// A plot pass tells its observer what it paints: replaying the calls on a
// canvas of its own paints the same pixels as the pass did on the plot.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "Exception.h"
#include "Picimage.h"
#include "Picu.h"
#include "Picu2.h"
#include "TApplication.h"
#include "TPlotModel.h"

namespace {

struct TCall {
    char Kind; // A axis line, L label, B curve begin, P point, E curve end
    TPoint P{0, 0}, Q{0, 0};
    TRect Marker{0, 0, 0, 0};
    String Text;
    int Record = 0, Column = 0;
    TColor Color = 0;
};

class TRecorder : public TPlotObserver {
  public:
    std::vector<TCall> Calls;
    void AxisLine(TPoint From, TPoint To) override { Calls.push_back({'A', From, To, {}, {}, 0, 0, 0}); }
    void Label(TPoint TopLeft, const String &Text) override
    {
        Calls.push_back({'L', TopLeft, {}, {}, Text, 0, 0, 0});
    }
    void CurveBegin(int Record, int Column, TColor Pen) override
    {
        Calls.push_back({'B', {}, {}, {}, {}, Record, Column, Pen});
    }
    bool WantsPoints() const override { return true; }
    void CurvePoint(TPoint Point, const TRect &Marker) override
    {
        Calls.push_back({'P', Point, {}, Marker, {}, 0, 0, 0});
    }
    void CurveEnd() override { Calls.push_back({'E', {}, {}, {}, {}, 0, 0, 0}); }
};

// Paints what the calls describe, the way the pass describes it.
void Replay(const std::vector<TCall> &Calls, TCanvas &Canvas)
{
    bool first = false;
    for (const TCall &call : Calls) {
        switch (call.Kind) {
        case 'A':
            Canvas.Pen->Color = clBlack;
            Canvas.Pen->Mode = pmBlack;
            Canvas.MoveTo(call.P.X, call.P.Y);
            Canvas.LineTo(call.Q.X, call.Q.Y);
            break;
        case 'L':
            Canvas.TextOut(call.P.X, call.P.Y, call.Text);
            break;
        case 'B':
            Canvas.Pen->Color = call.Color;
            Canvas.Pen->Mode = pmNotCopy;
            first = true;
            break;
        case 'P':
            if (first)
                Canvas.MoveTo(call.P.X, call.P.Y);
            else
                Canvas.LineTo(call.P.X, call.P.Y);
            first = false;
            Canvas.Ellipse(call.Marker.Left, call.Marker.Top, call.Marker.Right, call.Marker.Bottom);
            break;
        }
    }
}

void StartProgram()
{
    static bool started = false;
    if (started) return;
    started = true;
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->CreateForm(Form3);
    Form1->OpenDialog1->FileName = String("observer.dat");
}

struct TCase {
    const char *Name;
    int Records, Rows, Columns;
    // Sample (record r, row j, column k); column 0 is the abscissa.
    float (*Sample)(int r, int j, int k);
    const char *XStart, *XEnd, *YStart, *YEnd; // an end of null is not in force
    const char *FirstColumn, *LastColumn, *FirstRecord, *LastRecord;
    TPenStyle Style;
    TBrushStyle Brush;
    bool Fails;
};

float Wave(int r, int j, int k)
{
    return k == 0 ? static_cast<float>(j) * 1.5f
                  : static_cast<float>(0.0004 * (1 + ((j * 7 + r * 3 + k) % 11)));
}
float Ramp(int, int j, int k)
{
    return k == 0 ? static_cast<float>(j * 40) : static_cast<float>(j) * 1e-5f;
}
float Huge(int, int j, int k)
{
    return k == 0 ? static_cast<float>(j) : (j == 5 ? 3e38f : 1e-4f);
}

const TCase Cases[] = {
    {"default view, two records of two curves", 2, 40, 3, Wave, "0", nullptr, "0", nullptr, "", "2", "", "2",
     psSolid, bsSolid, false},
    {"both ends in force", 3, 30, 4, Wave, "0", "40", "100", "700", "1", "3", "2", "3", psSolid, bsSolid,
     false},
    {"curve stops past the right-hand limit", 1, 60, 2, Ramp, "0", nullptr, "0", nullptr, "", "", "", "",
     psSolid, bsSolid, false},
    {"dotted pen, clear brush", 2, 50, 3, Wave, "-3", "60", "0", "1400", "1", "2", "1", "2", psDot, bsClear,
     false},
    {"points off every edge", 1, 80, 2, Wave, "-20", "10", "200", "230", "", "", "", "", psSolid, bsSolid,
     false},
    {"a sample that overflows ends the pass", 1, 12, 2, Huge, "0", nullptr, "0", nullptr, "", "", "", "",
     psSolid, bsSolid, true},
};

TEST(PlotObserver, ReplayedCallsPaintWhatThePassPainted)
{
    StartProgram();
    for (const TCase &c : Cases) {
        SCOPED_TRACE(c.Name);
        SampleTable table = SampleTable::Build(c.Records, c.Rows, c.Columns);
        for (int r = 0; r < c.Records; ++r)
            for (int j = 0; j < c.Rows; ++j)
                for (int k = 0; k < c.Columns; ++k)
                    table.Samples[r][j][k] = c.Sample(r, j, k);
        Form1->ReplaceStore(std::move(table));
        Form3->Edit1->Text = "1";
        Form3->Edit2->Text = "1";
        Form3->Edit3->Text = c.XStart;
        Form3->Edit4->Text = c.XEnd ? c.XEnd : "0";
        Form3->Edit5->Text = c.YStart;
        Form3->Edit6->Text = c.YEnd ? c.YEnd : "0";
        Form3->CheckBox1->Checked = c.XEnd != nullptr;
        Form3->CheckBox2->Checked = c.YEnd != nullptr;
        Form1->Edit2->Text = c.FirstColumn;
        Form1->Edit3->Text = c.LastColumn;
        Form1->Edit4->Text = c.FirstRecord;
        Form1->Edit5->Text = c.LastRecord;

        TCanvas &canvas = *Form2->Image1->Canvas;
        // Whiten the plot, whatever the brush will be.
        canvas.Brush->Style = bsSolid;
        canvas.Brush->Color = clWhite;
        canvas.FillRect(Rect(0, 0, canvas.Bitmap().Width(), canvas.Bitmap().Height()));
        canvas.Pen->Style = c.Style;
        canvas.Brush->Style = c.Brush;

        TRecorder recorder;
        TPlotModel::Instance().AddObserver(&recorder);
        bool failed = false;
        try {
            Form1->BitBtn2->Click();
        } catch (const EOverflow &) {
            failed = true;
        }
        TPlotModel::Instance().RemoveObserver(&recorder);
        EXPECT_EQ(failed, c.Fails);

        TBitmap bitmap(canvas.Bitmap().Width(), canvas.Bitmap().Height());
        TCanvas replay(bitmap);
        replay.Pen->Style = c.Style;
        replay.Brush->Style = c.Brush;
        replay.Brush->Color = clWhite;
        Replay(recorder.Calls, replay);
        int differing = 0;
        for (int y = 0; y < bitmap.Height(); ++y)
            for (int x = 0; x < bitmap.Width(); ++x)
                differing += canvas.GetPixel(x, y) != replay.GetPixel(x, y);
        EXPECT_EQ(differing, 0);

        // The frame first, then the curves of the selection record by record.
        ASSERT_GE(recorder.Calls.size(), 3u);
        EXPECT_EQ(recorder.Calls[0].Kind, 'A');
        EXPECT_EQ(recorder.Calls[1].Kind, 'A');
        EXPECT_EQ(recorder.Calls[2].Kind, 'L');
        EXPECT_EQ(recorder.Calls[2].Text, "X:" + String(c.XStart));
        const auto value = [](const char *text, int fallback) { return *text ? std::atoi(text) : fallback; };
        const int firstColumn = value(c.FirstColumn, 1);
        const int lastColumn = value(c.LastColumn, firstColumn);
        const int firstRecord = value(c.FirstRecord, 1);
        const int lastRecord = value(c.LastRecord, firstRecord);
        std::vector<std::pair<int, int>> expected, seen;
        for (int r = firstRecord - 1; r < lastRecord; ++r)
            for (int k = firstColumn; k <= lastColumn; ++k)
                expected.emplace_back(r, k);
        // A curve ends after its first point past 750 pixels from the start.
        const float xStart = std::stof(c.XStart);
        const float xZoom = c.XEnd ? static_cast<float>(750.0L / (std::stof(c.XEnd) - xStart)) : 1.0f;
        int shown = 0;
        while (shown < c.Rows && (static_cast<long double>(c.Sample(0, shown++, 0)) - xStart) * xZoom <= 750)
            ;
        int points = 0;
        TColor lastColor = 0;
        for (std::size_t i = 3; i < recorder.Calls.size(); ++i) {
            const TCall &call = recorder.Calls[i];
            if (call.Kind == 'B') {
                seen.emplace_back(call.Record, call.Column);
                lastColor = call.Color;
                points = 0;
            }
            if (call.Kind == 'P') ++points;
            if (call.Kind == 'E') {
                EXPECT_EQ(points, shown);
            }
        }
        EXPECT_EQ(seen, expected);
        EXPECT_EQ(recorder.Calls.back().Kind, c.Fails ? 'P' : 'E');
        EXPECT_EQ(canvas.Pen->Color, lastColor);
    }
}

// A sample at abscissa 3 and value 0.001 under the default view lands on
// column 13, row 200, its marker the box from (11, 202) to (15, 198).
TEST(PlotObserver, PointsAreWhereThePassPutsThem)
{
    StartProgram();
    SampleTable table = SampleTable::Build(1, 2, 2);
    table.Samples[0][0][0] = 3;
    table.Samples[0][0][1] = 0.001f;
    table.Samples[0][1][0] = 800; // past the limit: the curve ends with it
    Form1->ReplaceStore(std::move(table));
    Form3->CheckBox1->Checked = false;
    Form3->CheckBox2->Checked = false;
    for (TEdit *edit : {Form3->Edit1, Form3->Edit2})
        edit->Text = "1";
    for (TEdit *edit : {Form3->Edit3, Form3->Edit4, Form3->Edit5, Form3->Edit6})
        edit->Text = "0";
    for (TEdit *edit : {Form1->Edit2, Form1->Edit3, Form1->Edit4, Form1->Edit5})
        edit->Text = "";
    TRecorder recorder;
    TPlotModel::Instance().AddObserver(&recorder);
    Form1->BitBtn2->Click();
    TPlotModel::Instance().RemoveObserver(&recorder);
    ASSERT_EQ(recorder.Calls.size(), 7u);
    EXPECT_EQ(recorder.Calls[0].P.X, 10);
    EXPECT_EQ(recorder.Calls[0].Q.Y, 600);
    EXPECT_EQ(recorder.Calls[1].P.Y, 500);
    EXPECT_EQ(recorder.Calls[1].Q.X, 800);
    const TCall &begin = recorder.Calls[3];
    EXPECT_EQ(begin.Kind, 'B');
    EXPECT_EQ(begin.Color, Form2->Image1->Canvas->Pen->Color);
    const TCall &point = recorder.Calls[4];
    EXPECT_EQ(point.P.X, 13);
    EXPECT_EQ(point.P.Y, 200);
    EXPECT_EQ(point.Marker.Left, 11);
    EXPECT_EQ(point.Marker.Top, 202);
    EXPECT_EQ(point.Marker.Right, 15);
    EXPECT_EQ(point.Marker.Bottom, 198);
    EXPECT_EQ(recorder.Calls[5].P.X, 810);
    EXPECT_EQ(recorder.Calls[6].Kind, 'E');
}

} // namespace

// Every pass that fills the canvas ends with PassEnds, however it leaves: done,
// failing on a sample or on its view, or with another pass begun in its yield.
class TPassRecorder : public TPlotObserver {
  public:
    String Calls; // F a pass filled the canvas, B began, C a curve, E ended
    void CanvasFilled(bool PassStart) override
    {
        if (PassStart) Calls += "F";
    }
    void PassBegins(const TPlotPass &) override { Calls += "B"; }
    void CurveBegin(int, int, TColor) override { Calls += "C"; }
    void PassEnds() override
    {
        Calls.push_back('E');
        Calls += std::to_string(TPlotModel::Instance().LastPass().Curves.size());
    }
};

TEST(PlotObserver, EveryPassEndsOnce)
{
    StartProgram();
    struct TEndCase {
        const char *Name;
        float (*Sample)(int r, int j, int k);
        const char *XZoom, *LastRecord;
        bool Nested;
        const char *Calls;
    } cases[] = {
        {"two records of two curves", Wave, "1", "2", false, "FBCCCCE4"},
        {"a sample that overflows", Huge, "1", "1", false, "FBCE1"},
        {"a view that does not read", Wave, "x", "2", false, "FE0"},
        {"a pass begun in the first yield", Wave, "1", "2", true, "FBFBCCCCE4CCCCE8"},
    };
    for (const TEndCase &c : cases) {
        SCOPED_TRACE(c.Name);
        SampleTable table = SampleTable::Build(2, 20, 3);
        for (int r = 0; r < 2; ++r)
            for (int j = 0; j < 20; ++j)
                for (int k = 0; k < 3; ++k)
                    table.Samples[r][j][k] = c.Sample(r, j, k);
        Form1->ReplaceStore(std::move(table));
        Form3->CheckBox1->Checked = false;
        Form3->CheckBox2->Checked = false;
        Form3->Edit1->Text = c.XZoom;
        for (TEdit *edit : {Form3->Edit2})
            edit->Text = "1";
        for (TEdit *edit : {Form3->Edit3, Form3->Edit4, Form3->Edit5, Form3->Edit6})
            edit->Text = "0";
        Form1->Edit2->Text = "1";
        Form1->Edit3->Text = "2";
        Form1->Edit4->Text = "1";
        Form1->Edit5->Text = c.LastRecord;
        TPassRecorder recorder;
        TPlotModel::Instance().AddObserver(&recorder);
        if (c.Nested) Application->Post([] { Form1->BitBtn2->Click(); });
        try {
            Form1->BitBtn2->Click();
        } catch (const Exception &) {
        }
        TPlotModel::Instance().RemoveObserver(&recorder);
        EXPECT_EQ(recorder.Calls, c.Calls);
    }
}
