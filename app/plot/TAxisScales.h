#pragma once

// Whether each axis of the plot is linear or logarithmic (base 10). A log
// axis maps log10 of the value the way a linear one maps the value: its
// start and end are values as on a linear axis, its zoom is in pixels per
// decade.
struct TAxisScales {
    bool LogX = false, LogY = false;

    bool Linear() const { return !LogX && !LogY; }
    bool operator==(const TAxisScales &) const = default;
};
