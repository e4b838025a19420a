#pragma once

// BrenicTextBridgeAllocator: the view of one document's bridge arena
// that makes its text bridges, each in a slot with its navigator (see
// BrenicBridgeAllocator). Thread-safety: one thread at a time.

#include "allocation/BrenicBridgeAllocator.hpp"
#include "platform/brenic/DOM_Text.hpp"

class BrenicTextBridge;

using BrenicTextBridgeAllocator = BrenicBridgeAllocator<BrenicTextBridge, DOM_Text>;
