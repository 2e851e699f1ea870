// The plot pass over one million points (1000 curves of 1000 points, all on
// the canvas) on the offscreen platform, beside the raster work alone for the
// same points: one segment and one 4 x 4 marker each.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <vector>

#include "Picimage.h"
#include "Picu.h"
#include "Picu2.h"
#include "TApplication.h"

namespace {

constexpr int Records = 100;
constexpr int Rows = 1000;
constexpr int Columns = 11; // ten curves a record

void StartProgram()
{
    static bool started = false;
    if (started) return;
    started = true;
    setenv("QT_QPA_PLATFORM", "offscreen", 1);
    Application->Initialize();
    Application->CreateForm(Form1);
    Application->CreateForm(Form2);
    Application->CreateForm(Form3);
    SampleTable table = SampleTable::Build(Records, Rows, Columns);
    for (int r = 0; r < Records; ++r)
        for (int j = 0; j < Rows; ++j) {
            table.Samples[r][j][0] = static_cast<float>(j) * 0.75f;
            for (int k = 1; k < Columns; ++k)
                table.Samples[r][j][k] = static_cast<float>(
                    0.001 * (1.0 + std::sin(j * 0.02 + r * 0.1 + k) * std::exp(-j * 0.002)));
        }
    Form1->ReplaceStore(std::move(table));
    Form1->OpenDialog1->FileName = String("bench.dat");
    // Both ends in force around the data.
    Form3->CheckBox1->Checked = true;
    Form3->CheckBox2->Checked = true;
    Form3->Edit3->Text = "0";
    Form3->Edit4->Text = "750";
    Form3->Edit5->Text = "0";
    Form3->Edit6->Text = "600";
    Form1->Edit2->Text = "1";
    Form1->Edit3->Text = String(std::to_string(Columns - 1));
    Form1->Edit4->Text = "1";
    Form1->Edit5->Text = String(std::to_string(Records));
}

void BM_PlotPass(benchmark::State &state)
{
    StartProgram();
    for (auto _ : state)
        Form1->BitBtn2->Click();
    state.SetItemsProcessed(state.iterations() * Records * (Columns - 1) * Rows);
}
BENCHMARK(BM_PlotPass)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// The same segments and markers painted straight onto a canvas of the same size.
void BM_RasterAlone(benchmark::State &state)
{
    StartProgram();
    const long double xZoom = 1.0L, yZoom = 500.0L / 600.0L;
    std::vector<TPoint> points;
    points.reserve(std::size_t(Records) * (Columns - 1) * Rows);
    for (int r = 0; r < Records; ++r)
        for (int k = 1; k < Columns; ++k)
            for (int j = 0; j < Rows; ++j) {
                const long double dx = Form1->Samples[r][j][0] * xZoom;
                const long double dy = Form1->Samples[r][j][k] * 300000.0L * yZoom;
                points.push_back(TPoint{int(dx + 10), int(500 - dy)});
            }
    TBitmap bitmap(792, 573);
    TCanvas canvas(bitmap);
    canvas.Pen->Mode = pmNotCopy;
    for (auto _ : state) {
        std::size_t i = 0;
        for (int curve = 0; curve < Records * (Columns - 1); ++curve)
            for (int j = 0; j < Rows; ++j, ++i) {
                const TPoint p = points[i];
                if (j == 0)
                    canvas.MoveTo(p.X, p.Y);
                else
                    canvas.LineTo(p.X, p.Y);
                canvas.Ellipse(p.X - 2, p.Y + 2, p.X + 2, p.Y - 2);
            }
        benchmark::DoNotOptimize(bitmap.Bits());
    }
    state.SetItemsProcessed(state.iterations() * std::int64_t(points.size()));
}
BENCHMARK(BM_RasterAlone)->Unit(benchmark::kMillisecond)->MinTime(2.0);

// What a pass spends yielding: one message processing per curve.
void BM_YieldsOfAPass(benchmark::State &state)
{
    StartProgram();
    Form2->Visible = true;
    for (auto _ : state)
        for (int curve = 0; curve < Records * (Columns - 1); ++curve)
            Application->ProcessMessages();
}
BENCHMARK(BM_YieldsOfAPass)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
