/*
 * Forwards construction from a pointer to DOM_Node and defaults the rest, leaving reference
 * counting to the base handle.
 */
#include "bridges/BrenicDOM_NodeHack.hpp"

BrenicDOM_NodeHack::BrenicDOM_NodeHack(NodeImpl* impl) : DOM_Node(impl) {}

BrenicDOM_NodeHack::BrenicDOM_NodeHack(const BrenicDOM_NodeHack& other) = default;

BrenicDOM_NodeHack& BrenicDOM_NodeHack::operator=(const BrenicDOM_NodeHack& other) = default;

BrenicDOM_NodeHack::~BrenicDOM_NodeHack() = default;
