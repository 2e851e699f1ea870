#pragma once

#include <string>
#include <utility>

#include "Picu.h"
#include "Picu2.h"
#include "SampleTable.h"

// The benchmarks' program set up as a user would leave it: Table as the
// main window's store, and every value column of the first record selected
// under a view with both ends in force around the data.
struct TBenchStore {
    static void Install(SampleTable &&Table)
    {
        const int columns = Table.ColumnCount;
        Form1->ReplaceStore(std::move(Table));
        Form1->OpenDialog1->FileName = String("bench.dat");
        Form3->CheckBox1->Checked = true;
        Form3->CheckBox2->Checked = true;
        Form3->Edit3->Text = "0";
        Form3->Edit4->Text = "750";
        Form3->Edit5->Text = "0";
        Form3->Edit6->Text = "600";
        Form1->Edit2->Text = "1";
        Form1->Edit3->Text = String(std::to_string(columns - 1));
        Form1->Edit4->Text = "1";
    }
};
