#pragma once
// The view scroll bar's own numbers and the two limits they are held to. UI thread only.
#include <algorithm>

struct ScrollInfo {
    int min = 0;
    int max = 0;
    int page = 0;
    int pos = 0;
};

// The two rules differ by one on purpose, and both are kept as the program has always had them:
// a line or page step stops at max - page, while the bar itself (like Qt's, whose range is
// min .. max - page + 1) lets its thumb stand one further, where a drag can put it.
inline int StepLimit(const ScrollInfo& s) { return s.max - s.page; }
inline int BarTop(const ScrollInfo& s) { return std::max(s.min, s.max - std::max(s.page - 1, 0)); }
