#pragma once

// BrenicTextBridgeAllocator: the arena of one document's text bridges (see
// BrenicBridgeAllocator). Thread-safety: one thread at a time.

#include "allocation/BrenicBridgeAllocator.hpp"
#include "platform/brenic/DOM_Text.hpp"

class BrenicTextBridge;

using BrenicTextBridgeAllocator = BrenicBridgeAllocator<BrenicTextBridge, DOM_Text>;
