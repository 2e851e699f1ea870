#pragma once

#include <algorithm>
#include <array>

#include "String.h"

// The plot selection as the pass reads it from the main window's four edits:
// the first and last value column and record, counted from 1.
struct TPlotSelection {
    // The edits' texts, in the order of the members below.
    using TTexts = std::array<String, 4>;

    int FirstColumn = 1, LastColumn = 1, FirstRecord = 1, LastRecord = 1;

    // An empty text takes its default (1 for a first, the first for a
    // last); anything else, blanks included, must be an integer, else it
    // raises as StrToInt does. Read in the order of the members.
    static TPlotSelection Read(const TTexts &Texts);

    // What a step of ForEachCurve's body asks for.
    enum TStep { sNext, sNextRecord, sStop };

    // The curves the selection names, record by record, each record's
    // columns in order: Body(record, column), the record counted from 0 in
    // the store and the column the store's. Counts() gives the store's
    // record and column counts and is asked again before every step, since
    // the store may change meanwhile; ranges that start before the store are
    // cut to it (the lowest first record has no record before it to count from).
    template <class TCounts, class TBody> void ForEachCurve(TCounts Counts, TBody Body) const
    {
        for (int r = FirstRecordIndex(); r < LastRecord && r < Counts().Records; ++r)
            for (int c = FirstColumnIndex(); c <= LastColumn && c < Counts().Columns; ++c) {
                const TStep step = Body(r, c);
                if (step == sStop) return;
                if (step == sNextRecord) break;
            }
    }

    // The curve ForEachCurve comes to after (Record, Column) if the store
    // stays as it is; false when there is none.
    bool Next(int Record, int Column, int Records, int Columns, int &NextRecord, int &NextColumn) const
    {
        NextRecord = Record, NextColumn = Column + 1;
        if (NextColumn > LastColumn || NextColumn >= Columns) {
            ++NextRecord;
            NextColumn = FirstColumnIndex();
        }
        return NextRecord < LastRecord && NextRecord < Records && NextColumn <= LastColumn &&
               NextColumn < Columns;
    }

    int FirstRecordIndex() const { return FirstRecord > 1 ? FirstRecord - 1 : 0; }
    int FirstColumnIndex() const { return std::max(FirstColumn, 0); }

    // The counts ForEachCurve asks for.
    struct TCounts {
        int Records, Columns;
    };
};
