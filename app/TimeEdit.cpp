#include "app/TimeEdit.h"

#include <algorithm>
#include <cstdint>

#include "app/FilePlay.h"
#include "app/ScrollCodes.h"
#include "app/TypedTime.h"
#include "app/WindowPort.h"

void EnterTime(WindowPort& w, const char* text) {
    uint32_t second = 0;
    if (!SecondOfTimeText(text, &second))
        return;
    // The slider keeps the second within its range; the move then is the slider's own.
    w.ShowSliderSecond(int(std::min<uint32_t>(second, INT32_MAX)));
    const int shown = w.SliderSecond();
    SliderMoved(w, TB_THUMBPOSITION, shown);
    SliderMoved(w, TB_ENDTRACK, shown);
}
