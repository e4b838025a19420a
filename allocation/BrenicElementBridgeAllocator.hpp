#pragma once

// BrenicElementBridgeAllocator: the view of one document's bridge arena
// that makes its element bridges, each in a slot with its navigator (see
// BrenicBridgeAllocator). Thread-safety: one thread at a time.

#include "allocation/BrenicBridgeAllocator.hpp"
#include "platform/brenic/DOM_Element.hpp"

class BrenicElementBridge;

using BrenicElementBridgeAllocator = BrenicBridgeAllocator<BrenicElementBridge, DOM_Element>;
