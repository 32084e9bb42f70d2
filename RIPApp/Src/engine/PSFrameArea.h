#pragma once
// The interpreter environment's whole-page frame area, as the raster chain
// of a PostScript job uses it. The pipeline whose interpreter renders into
// the area takes it and raises the environment's busy flag; the flag comes
// down when the last stage, frame or pipeline holding the area has let go
// of it, so that the next job's interpreter never renders under a reader.
// The Scheduler starts no RIP pipeline while the flag is up.
//
// Taken on the pipeline's thread; the flag comes down on the thread of the
// last holder.

#include <memory>

class FrameBuffer;

// The frame area, or null, with the flag untouched, when there is none: no
// environment, or the interpreter's raster buffer is served as bands.
std::shared_ptr<FrameBuffer> take_ps_frame_area();
