#pragma once
// The offline gate of the boot scene: the controller, kept for the run, with its pop-up
// and the screen of the local video ads on a canvas of their own.
namespace content::screens {
void AddFlightModeController();
}
