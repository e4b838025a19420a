/*
 * The special members are defaulted here, where OvrinXPathExprNode is complete, because destroying
 * the unique_ptrs in `predicates` needs the full type.
 */
#include "xpath/internal/OvrinXPathStep.hpp"

#include "xpath/internal/OvrinXPathExprNode.hpp"

OvrinXPathStep::OvrinXPathStep() = default;
OvrinXPathStep::OvrinXPathStep(OvrinXPathStep&&) noexcept = default;
OvrinXPathStep& OvrinXPathStep::operator=(OvrinXPathStep&&) noexcept = default;
OvrinXPathStep::~OvrinXPathStep() = default;
