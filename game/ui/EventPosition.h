#pragma once
// Marks a place where the live-event mode puts a treasure chest; the match finds the
// markers as the children of the object tagged "EventPositions".
#include "engine/core/GameObject.h"

class EventPosition : public engine::MonoBehaviour {};
