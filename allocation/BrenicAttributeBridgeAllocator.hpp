#pragma once

// BrenicAttributeBridgeAllocator: the view of one document's bridge arena
// that makes its attribute bridges, each in a slot with its navigator (see
// BrenicBridgeAllocator). Thread-safety: one thread at a time.

#include "allocation/BrenicBridgeAllocator.hpp"
#include "platform/brenic/DOM_Attr.hpp"

class BrenicAttrBridge;

using BrenicAttributeBridgeAllocator = BrenicBridgeAllocator<BrenicAttrBridge, DOM_Attr>;
