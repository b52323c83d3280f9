#pragma once
// The prize wheel's overlay, on a canvas of its own over the home or the match screen:
// eight slices on a disc under a pointer, the spin-count badge, the header, the result
// panel, the spin and collect buttons, the remaining-spins label and the icon burst.
namespace Quobix::Wheel {
class Wheel;
}

namespace content {

// Eight slices at 45 degrees: a spin of about 5 s at 30 frames per second (26 frames
// speeding up by 1 degree per frame to 25, then about 125 slowing down by 0.2).
constexpr int WHEEL_SLICES = 8;
constexpr float WHEEL_SPEED_INCREMENT = 1.f;
constexpr float WHEEL_SPEED_DECREMENT = 0.2f;
constexpr float WHEEL_MAX_SPEED = 25.f;

// The angle (degrees, counter-clockwise from the pointer at the top) at which slice `index`
// stands on the disc, so that the slice under the pointer is the one the wheel reads.
float WheelSliceAngle(int index);

Quobix::Wheel::Wheel* BuildWheel(int sortingOrder);

}  // namespace content
