/*
 * Counts vibration requests in one process-wide counter and logs the running total with each
 * request, until ResetCount sets it to zero.
 */
#include "engine/core/Vibration.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {
namespace {
int& Count() {
    static int n = 0;
    return n;
}
}  // namespace

void Vibration::Vibrate() {
    ++Count();
    Log::Info("Vibration: vibrate (" + std::to_string(Count()) + ")");
}
int Vibration::count() { return Count(); }
void Vibration::ResetCount() { Count() = 0; }

}  // namespace engine
