#pragma once

// BrenicAttributeBridgeAllocator: the arena of one document's attribute
// bridges (see BrenicBridgeAllocator). Thread-safety: one thread at a time.

#include "allocation/BrenicBridgeAllocator.hpp"
#include "platform/brenic/DOM_Attr.hpp"

class BrenicAttrBridge;

using BrenicAttributeBridgeAllocator = BrenicBridgeAllocator<BrenicAttrBridge, DOM_Attr>;
