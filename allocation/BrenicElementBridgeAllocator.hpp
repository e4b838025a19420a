#pragma once

// BrenicElementBridgeAllocator: the arena of one document's element bridges (see
// BrenicBridgeAllocator). Thread-safety: one thread at a time.

#include "allocation/BrenicBridgeAllocator.hpp"
#include "platform/brenic/DOM_Element.hpp"

class BrenicElementBridge;

using BrenicElementBridgeAllocator = BrenicBridgeAllocator<BrenicElementBridge, DOM_Element>;
