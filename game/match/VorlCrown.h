#pragma once
#include "game/match/VorlTrigger.h"
