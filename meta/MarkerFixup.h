#pragma once
// Cue points and the adtl entries that name them, carried into an output together.
#include <string>
#include <vector>

#include "meta/Chunk.h"

// Markers of a join's second file: its chunks and where its frames land in the output.
struct SecondMarkers {
    const std::vector<Chunk>& chunks;
    FrameWindow window;
    std::string name;  // how the report names the file
};

// Rewrites the first "cue " chunk of `chunks` and every LIST/adtl for the output that
// `window` describes, in place in the list: kept points moved, dropped ones and their entries
// gone, ltxt regions clipped at the output's end. With `second`, its points and their entries
// follow the first's under ids still free; a cue or adtl the output needs and `chunks` lacks is
// added at the end. A cue or adtl left empty is taken out. A cue whose body is shorter than its
// count says is kept as it was, with its adtl, and a record says so.
void FixMarkers(std::vector<Chunk>& chunks, const FrameWindow& window,
                const SecondMarkers* second, FixupReport& report);
